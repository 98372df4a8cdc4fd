/*
 * Registers a scene that shows one enlarged figure with a title and a line of help. Construir
 * makes the camera and canvas, then a small tree: a root with the scale and the behaviour, a body
 * with its mask as a child, and two tails that start hidden. Body and mask run separate
 * controllers taken from one pair. The root's behaviour receives the renderers, tails, title and
 * colours before EndBuild, because its on-create must find them set.
 */
#include "content/side_scenes/EscaparateScene.hpp"

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "content/boss/BossArt.hpp"
#include "content/boss/BossClips.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UI.hpp"
#include "side_scenes/miniCat_portfolio_events.hpp"
#include "side_scenes/miniCatulu_PortFolio.hpp"

namespace content {

namespace {

using engine::GameObject;
namespace art = boss_art;

// The figure is shown three times its play size, in the middle of the view.
constexpr float kEscala = 3.f;
// Mirrored about the figure's centre, in the root's local units: with a scale of 3, 1.5 here puts
// a tail 4.5 units away in the scene.
constexpr glm::vec3 kColaIzquierda{-1.5f, -0.35f, 0}, kColaDerecha{1.5f, -0.35f, 0};
const engine::ColorRange kColores{{150, 70, 200, 255}, {220, 60, 90, 255}, {60, 180, 120, 255},
                                  {240, 140, 40, 255}, {200, 80, 170, 255}, {250, 210, 60, 255},
                                  {80, 160, 240, 255}};
const engine::Color kFondo{0.08f, 0.16f, 0.26f};
constexpr const char* kTitulo = "miniCatulu";
constexpr const char* kAyuda = "A: a new colour, and it turns round";

void Construir(engine::Engine& e) {
    auto& camara = e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camara.backgroundColor = kFondo;

    auto& canvas = MakeCanvas(e);
    // Kept in a variable because the figure's behaviour is given this text as myText further down;
    // the help line stays as written.
    auto& titulo = MakeText(e, canvas, "Titulo", {{0.5f, 1.f}, {0.f, -60.f}, {1200.f, 60.f}}, kTitulo, {48, {1, 1, 1, 1}});
    MakeText(e, canvas, "Ayuda", {{0.5f, 0.f}, {0.f, 50.f}, {1200.f, 40.f}}, kAyuda, {28, {0.85f, 0.9f, 1, 1}});

    // Built as one piece: the figure's fields are set before its on-create.
    e.scene().BeginBuild();
    GameObject& figura = e.CreateObject("miniCatulu_PortFolio");
    // The root draws nothing itself; scaling it enlarges the body, mask and tails together,
    // offsets included.
    figura.transform().SetLocalScale(glm::vec3(kEscala, kEscala, 1));
    // The first controller drives the body and the second the mask. They run on two animators, so
    // their frames must change at the same times for the mask to stay on the body.
    const auto clips = boss_clips::Escaparate();
    GameObject& base = e.CreateObject("Cuerpo", &figura.transform());
    auto& spBase = base.AddComponent<engine::SpriteRenderer>();
    spBase.sprite = art::CuerpoCria(art::Cria::Reposo0).base;
    spBase.sortingOrder = 1;
    base.AddComponent<engine::Animator>().controller = clips.first;
    base.AddComponent<miniCat_portfolio_events>();
    GameObject& mascara = e.CreateObject("Mascara", &base.transform());
    auto& spMask = mascara.AddComponent<engine::SpriteRenderer>();
    // The same pose as the body's starting sprite, so the two match before the animators take
    // over.
    spMask.sprite = art::CuerpoCria(art::Cria::Reposo0).mascara;
    mascara.AddComponent<engine::Animator>().controller = clips.second;

    // Makes one tail, inactive, on the root rather than on the body. Order -1 against the body's 1
    // keeps it behind, and flipX lets a single drawing serve both sides.
    auto cola = [&](const char* nombre, glm::vec3 donde, bool flip) -> GameObject& {
        GameObject& o = e.CreateObject(nombre, &figura.transform());
        o.transform().SetLocalPosition(donde);
        auto& sp = o.AddComponent<engine::SpriteRenderer>();
        sp.sprite = art::ColaCria(0);
        sp.sortingOrder = -1;
        sp.flipX = flip;
        o.SetActive(false);
        return o;
    };
    GameObject& izquierda = cola("leftTail", kColaIzquierda, false);
    GameObject& derecha = cola("rightTail", kColaDerecha, true);

    // Added once everything it refers to exists, and still inside the build.
    auto& f = figura.AddComponent<miniCatulu_PortFolio>();
    f.leftTail = izquierda.ref();
    f.rightTail = derecha.ref();
    f.spMask = RefTo(spMask);
    f.spBase = RefTo(spBase);
    // The result is dereferenced untested because `cola` gives both tails a renderer; dropping it
    // there would break these two lines.
    f.spLeftTail = RefTo(*izquierda.GetComponent<engine::SpriteRenderer>());
    f.spRightTail = RefTo(*derecha.GetComponent<engine::SpriteRenderer>());
    f.myText = RefTo(titulo);
    f.colorMask = kColores;
    // Ends the build and lets on-create go ahead, so a field set after this point would come too
    // late for it.
    e.scene().EndBuild();
}

}  // namespace

void RegisterEscaparateScene(engine::Engine& engine) {
    // Construir is handed over as a function and is not run here.
    engine.scenes().Add(kEscaparateSceneIndex, kEscaparateSceneName, Construir);
}

}  // namespace content
