/*
 * Keeps a run's clock, health, lives, score and rescues, and paints each change on the HUD. A loss
 * flows one way: the clock or the health reaching zero calls RestarVida, which either revives the
 * player or opens the game over, where the records are compared and the play area is cleared. The
 * clock advances only while tiempoActivado is set; running out of time clears it, and it then
 * stays stopped until the flag is set again. References are tested before use, so a scene without
 * some HUD piece simply does not show it.
 */
#include "flow/GameManager.hpp"
#include "presentation/Sacudida.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "flow/MusicManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/input/InputRecorder.hpp"
#include "player/Jugador.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace {

// Clock colours: plenty of time, and under 30 s.
constexpr engine::Color32 kPanelVerde{18, 255, 0, 105};
constexpr engine::Color32 kTextoVerde{0, 255, 8, 255};
constexpr engine::Color32 kPanelNaranja{255, 42, 0, 105};
constexpr engine::Color32 kTextoNaranja{255, 127, 0, 255};

constexpr float kPocoTiempo = 30.f;
constexpr float kFinAvisoPocoTiempo = 25.f;
constexpr float kMuyPocoTiempo = 10.f;
constexpr float kTonoNormal = 1.f, kTonoPrisa = 1.15f, kTonoUrgencia = 1.3f;

// Positions in audio_, which the scene fills, so these values and the order of that list must
// change together.
enum Clip : std::size_t { kClipPocoTiempo = 0, kClipSalud = 3, kClipTiempo = 4, kClipVida = 5 };

constexpr int kSaludMaxima = 10;
constexpr int kVidasMaximas = 3;

// The run's own line gets the larger font; the record line gets "NEW RECORD!".
constexpr int kFuenteRecord = 39;
constexpr int kFuenteNormal = 36;

const char* const kClaveMaxScore = "maxScore_";
const char* const kClaveMaxSaved = "maxSaved_";
const char* const kClaveTocaAnuncio = "tocaAnuncio_";

constexpr int kVidasParaMostrarAnuncio = 4;
constexpr int kVidasParaCargarAnuncio = 5;

std::string Ocho(int n) { return fmt::format("{:08}", n); }

void Disparar(const engine::Ref<engine::GameObject>& objeto, const char* trigger) {
    if (auto* o = objeto.get())
        if (auto* a = o->GetComponent<engine::Animator>()) a->SetTrigger(trigger);
}

void Activar(const engine::Ref<engine::GameObject>& objeto, bool on) {
    if (auto* o = objeto.get()) o->SetActive(on);
}

// Null when there is no music manager or its source is gone; callers must test the result.
engine::AudioSource* MusicaDeLaPartida() {
    MusicManager* m = MusicManager::Instance();
    return m ? m->miAudio.get() : nullptr;
}

}  // namespace

GameManager::GameManager() {
    // Methods are registered here under a string name. AvisoTemporal schedules "OcultarAvisos" by
    // that same string, so renaming an entry means changing its users too.
    Expose("RestarSalud", [this] { RestarSalud(); });
    Expose("SumarSalud", [this] { SumarSalud(); });
    Expose("RestablecerSalud", [this] { RestablecerSalud(); });
    Expose("RestarVida", [this] { RestarVida(); });
    Expose("SumarVida", [this] { SumarVida(); });
    Expose("RestablecerTiempo", [this] { RestablecerTiempo(); });
    Expose("AvisoEscudoActivado", [this] { AvisoEscudoActivado(); });
    Expose("AvisoHelicoptero", [this] { AvisoHelicoptero(); });
    Expose("OcultarAvisos", [this] { OcultarAvisos(); });
    Expose("Saltar", [this] { Saltar(); });
    Expose("LanzarPlatano", [this] { LanzarPlatano(); });
    Expose("LanzarSalvavidas", [this] { LanzarSalvavidas(); });
    Expose("LlamarHelicoptero", [this] { LlamarHelicoptero(); });
    Expose("Pausa", [this] { Pausa(); });
    Expose("MostrarPanelGameOver", [this] { MostrarPanelGameOver(); });
    Expose("OcultarPanelGameOver", [this] { OcultarPanelGameOver(); });
    Expose("IntentarDeNuevo", [this] { IntentarDeNuevo(); });
    Expose("QuitarAplicacion", [this] { QuitarAplicacion(); });
}

void GameManager::OnCreate() { ClaimInstance(*this); }

void GameManager::OnStart() {
    // A retry from the frozen game over must not start the new run frozen.
    if (time().timeScale == 0) time().timeScale = 1;
    if (MusicManager* m = MusicManager::Instance()) m->DesactivarMiAudio2();
    tiempoActivado = true;
    OcultarPanelGameOver();
    // Icons and health images are switched to full without reading vida or salud, which agrees
    // with their starting values of 3 and 10.
    for (auto& icono : vida_gb) Activar(icono, true);
    for (auto& imagen : salud_gb) {
        Activar(imagen, true);
        if (auto* o = imagen.get())
            if (auto* i = o->GetComponent<engine::Image>()) i->fillAmount = 1;
    }
    OcultarAvisos();
    MostrarCausa(nullptr);
    // The advert count comes from the store and not from zero, so lives lost in earlier runs still
    // count towards the next advert.
    tocaAnuncio = settings().GetInt(kClaveTocaAnuncio, 0);
    log().Info("Valor tocaAnuncio es: {}", tocaAnuncio);
}

// The clock.
void GameManager::FrameStep() {
    if (!tiempoActivado) return;
    // The clock runs again: the revival is over, and with it the cause of the loss.
    if (auto* c = causaVidaPerdida.get(); c && c->activeSelf()) MostrarCausa(nullptr);
    // Tested before the subtraction, so the loss falls on the frame after the time runs out: 0.010
    // s left minus a 0.016 s frame leaves -0.006, which is drawn as "0 : 00", and the next frame
    // takes the life.
    if (tiempoQueQueda <= 0) {
        MostrarAviso(kAvisoTiempoAgotado, true);
        tiempoQueQueda = 0;
        MostrarCausa(kCausaTiempo);
        // Cleared before RestarVida, so the clock already stands still when the revival or the
        // game over begins, and a spent clock cannot take a second life on the next frame.
        tiempoActivado = false;
        RestarVida();
        return;
    }
    MostrarAviso(kAvisoTiempoAgotado, false);
    tiempoQueQueda -= time().deltaTime;
    if (auto* t = textoContador.get()) {
        const Reloj reloj = RelojDe(tiempoQueQueda);
        if (!relojFormateado_ || relojFormateado_->first != reloj) relojFormateado_ = {reloj, TextoContador(reloj)};
        // Compared with the widget's own text as well, so it is assigned only when it differs,
        // even if something else has written to it.
        if (t->text != relojFormateado_->second) t->text = relojFormateado_->second;
    }

    engine::AudioSource* musica = MusicaDeLaPartida();
    // At exactly 30 neither branch runs, and the colours, pitch and banner stay as the previous
    // frame left them.
    if (tiempoQueQueda > kPocoTiempo) {
        if (musica) musica->SetPitch(kTonoNormal);
        // Rearms the low-time clip: a clock lifted back above 30 s sounds it again on its next
        // fall.
        puedeSonar = true;
        PintarContador(kPanelVerde, kTextoVerde);
        // The low-time banner belongs to its band only; coming back above 30 s
        // (a revival, the time power-up) takes it away.
        MostrarAviso(kAvisoPocoTiempo, false);
    } else if (tiempoQueQueda < kPocoTiempo) {
        // From 30 down to 10 s the music plays at 1.15, and below 10 s at 1.3. Once this frame's
        // subtraction has reached zero, the pitch is left alone.
        if (musica) {
            if (tiempoQueQueda >= kMuyPocoTiempo)
                musica->SetPitch(kTonoPrisa);
            else if (tiempoQueQueda > 0)
                musica->SetPitch(kTonoUrgencia);
        }
        PintarContador(kPanelNaranja, kTextoNaranja);
        if (tiempoQueQueda > kFinAvisoPocoTiempo) {
            // This branch runs on each frame between 30 and 25 s, so without the flag the clip
            // would start again every frame.
            if (puedeSonar) {
                puedeSonar = false;
                Sonar(miAudio, kClipPocoTiempo);
            }
            MostrarAviso(kAvisoPocoTiempo, true);
        } else {
            MostrarAviso(kAvisoPocoTiempo, false);
        }
    }
}

GameManager::Reloj GameManager::RelojDe(float tiempo) {
    // The added second makes the display round up: 179.5 s shows "3 : 00" and 0.5 s shows "0 :
    // 01", so "0 : 00" appears only once the time is spent. A full 180 s shows "3 : 01" for an
    // instant.
    const float t = tiempo + 1;
    return {static_cast<int>(std::floor(t / 60)), static_cast<int>(std::floor(std::fmod(t, 60.f)))};
}

// Seconds go negative only when more than one second past zero: -1.5 s gives minute -1 and second
// -1, printed "-1 : -01". The padding is applied to the absolute value because the sign would
// otherwise use up one of the two digits.
std::string GameManager::TextoContador(Reloj r) {
    // Two-digit seconds, the sign in front of the digits as "00" formats it.
    return fmt::format("{} : {}{:02}", r.minutos, r.segundos < 0 ? "-" : "", std::abs(r.segundos));
}

std::string GameManager::TextoContador(float tiempo) { return TextoContador(RelojDe(tiempo)); }

// Image i stands for health points 2i+1 and 2i+2. With 7 health, images 0 to 2 are full, image 3
// is half full (7 = 2*3+1) and image 4 is empty.
float GameManager::RellenoSalud(int imagen, int salud) {
    if (salud >= 2 * imagen + 2) return 1.f;
    if (salud == 2 * imagen + 1) return 0.5f;
    return 0.f;
}

// Counters.

void GameManager::RedibujarScore(int cantidad) {
    Disparar(panelScore, "efecto");
    score = std::max(score + cantidad, 0);
    PintarScore();
}

// Takes the loss as a positive amount and stops at zero: 50 points minus 80 leaves 0. The
// animation plays even when the score was already 0.
void GameManager::RedibujarScoreParaMal(int cantidad) {
    Disparar(panelScore, "malEfecto");
    score = std::max(score - cantidad, 0);
    PintarScore();
}

void GameManager::RedibujarVidasSalvadas(int cantidad) {
    Disparar(panelSaved, "bien");
    if (auto* t = textoSaved.get()) Disparar(t->gameObject().ref(), "bien");
    saved = std::max(saved + cantidad, 0);
    PintarSaved();
}

void GameManager::RedibujarVidasSalvadasParaMal(int cantidad) {
    Disparar(panelSaved, "mal");
    if (auto* t = textoSaved.get()) Disparar(t->gameObject().ref(), "mal");
    saved = std::max(saved - cantidad, 0);
    PintarSaved();
}

void GameManager::RestarSalud() {
    --salud;
    Sacudir(engine(), Sacudida::Golpe);
    RunTally::Contar(engine(), "damage_taken");
    // Zero is left to the block below, which clamps first and paints afterwards.
    if (salud >= 1 && salud <= 9) PintarSalud();
    if (salud <= 0) {
        // Clamping and painting come before RestarVida, because that call refills the health to 10
        // when a life remains; done afterwards, they would wipe out the refill. On the last life
        // nothing refills it and the images stay empty.
        salud = 0;
        PintarSalud();
        MostrarCausa(kCausaSalud);
        RestarVida();
    }
}

void GameManager::SumarSalud() {
    Sonar(miAudio2, kClipSalud);
    AvisoTemporal(kAvisoSalud);
    salud = std::min(salud + 1, kSaludMaxima);
    PintarSalud();
}

void GameManager::RestablecerSalud() {
    // Full health fills all the images, the same result RellenoSalud gives for 10, so they are set
    // directly.
    salud = kSaludMaxima;
    for (auto& imagen : salud_gb)
        if (auto* o = imagen.get())
            if (auto* i = o->GetComponent<engine::Image>()) i->fillAmount = 1;
}

void GameManager::RestarVida() {
    --vida;
    if (engine::AudioSource* musica = MusicaDeLaPartida()) musica->Stop();
    // SumarVida caps vida at 3, so from a start of 3 the count after the decrement is 2 or 1 here,
    // or the game is over. Both branches count the loss for the adverts, the last one after the
    // panel is up.
    if (vida == 2 || vida == 1) {
        RestablecerSalud();
        PintarVidas();
        if (Jugador* j = Jugador::Instance()) {
            j->LanzarCorazonRoto();
            j->Resurreccion();
        }
        GestionTocaAnuncio();
    } else if (vida <= 0) {
        vida = 0;
        PintarVidas();
        MostrarPanelGameOver();
        GestionTocaAnuncio();
    }
}

void GameManager::SumarVida() {
    Sonar(miAudio2, kClipVida);
    AvisoTemporal(kAvisoVida);
    ++vida;
    RestablecerSalud();  // a life also refills health
    // With 3 lives already, the count goes to 4 and back to 3, so the pickup still refills health.
    vida = std::min(vida, kVidasMaximas);
    PintarVidas();
}

void GameManager::RestablecerTiempo() {
    Sonar(miAudio2, kClipTiempo);
    AvisoTemporal(kAvisoTiempo);
    // Sets the clock and does not add to it: 40 s and 170 s left both become 180. Colours, pitch
    // and the low-time banner follow on the next running FrameStep.
    tiempoQueQueda = kTiempoRestablecido;
}

// Banners.

void GameManager::AvisoEscudoActivado() { AvisoTemporal(kAvisoEscudo); }

void GameManager::AvisoHelicoptero() { AvisoTemporal(kAvisoHelicoptero); }

// Hides every banner, whoever showed it: an earlier power-up's pending hide also
// cuts a later banner short.
void GameManager::OcultarAvisos() {
    for (auto& aviso : aviso_gb) Activar(aviso, false);
}

void GameManager::MostrarCausa(const char* causa) {
    // A null cause hides the line but leaves its old text in place.
    if (engine::Text* t = textoCausaVidaPerdida.get(); t && causa) t->text = causa;
    Activar(causaVidaPerdida, causa != nullptr);
}

void GameManager::AvisoTemporal(int indice) {
    // Hiding everything first keeps two power-up banners from overlapping. It does not suppress
    // the low-time banner for long: between 30 and 25 s, FrameStep shows it again on the next
    // frame.
    OcultarAvisos();
    MostrarAviso(indice, true);
    Invoke("OcultarAvisos", kDuracionAviso);
}

void GameManager::MostrarAviso(int indice, bool mostrar) {
    // An index past the banners the scene supplied is ignored.
    if (indice >= 0 && static_cast<std::size_t>(indice) < aviso_gb.size()) Activar(aviso_gb[indice], mostrar);
}

// On-screen buttons.

void GameManager::Saltar() {
    // As with the other buttons below, a press does nothing when there is no Jugador instance.
    if (Jugador* j = Jugador::Instance()) j->Salto();
}

void GameManager::LlamarHelicoptero() {
    if (Jugador* j = Jugador::Instance()) j->PedirHelicoptero();
}

void GameManager::LanzarPlatano() {
    if (Jugador* j = Jugador::Instance()) j->LanzarPlatano();
}

void GameManager::LanzarSalvavidas() {
    if (Jugador* j = Jugador::Instance()) j->LanzarSalvavidas();
}

void GameManager::Pausa() {
    if (Jugador* j = Jugador::Instance()) j->Pausa();
}

// Game over.

void GameManager::MostrarPanelGameOver() {
    if (MusicManager* m = MusicManager::Instance()) m->ActivarMiAudio2();
    // The records reach the device together: a run killed between them keeps neither.
    settings().Together([this] {
        CompararPuntuacion();
        CompararVidasSalvadas();
    });
    if (Jugador* j = Jugador::Instance()) j->Muerte();
    // Spawning stops before the sweep, which runs only once; anything made later would escape it.
    if (ArrojarObjetos* a = ArrojarObjetos::Instance()) a->puedeInstanciar = false;

    // Clear the play area once per scene: find everything first, then switch it off.
    const bool primeraVez = !nino && !caracola && !tiburon && !neutralizado && !lancha && !pina && !salvavidas &&
                            !platano && !puntos && !galapago && !torero;
    // An optional holding an empty list still counts as set, so the sweep does not repeat even if
    // it found nothing. catulu and miniCatulu need no test, since the loop fills them together
    // with the others.
    if (primeraVez) {
        struct Lista {
            const char* tag;
            std::optional<Objetos>* lista;
        };
        const Lista listas[] = {{"Nino", &nino},           {"Caracola", &caracola},
                                {"Tiburon", &tiburon},     {"Neutralizado", &neutralizado},
                                {"Lancha", &lancha},       {"Pina", &pina},
                                {"Salvavidas", &salvavidas}, {"Platano", &platano},
                                {"Puntos", &puntos},       {"Galapago", &galapago},
                                {"Torero", &torero},       {"catulu", &catulu},
                                {"miniCatulu", &miniCatulu}};
        for (const Lista& l : listas) {
            Objetos encontrados;
            for (engine::GameObject* o : FindAllWithTag(l.tag)) encontrados.push_back(o->ref());
            *l.lista = std::move(encontrados);
        }
        for (const Lista& l : listas)
            for (auto& o : **l.lista) Activar(o, false);
    }

    for (auto& boton : boton_gb) Activar(boton, false);
    // Freezes the scene. IntentarDeNuevo puts the scale back to 1 before reloading, and OnStart
    // does so again if it finds it at zero.
    time().timeScale = 0;
    Activar(panelGameOver, true);

    // CompararPuntuacion has already raised maxScore to at least score, so equality means the
    // record was set or tied: 500 points against a stored 500 also reads "NEW RECORD!". The
    // comparison therefore has to run before these texts are built.
    const bool recordScore = score == maxScore;
    if (auto* t = textoScore_gOver.get()) {
        t->fontSize = recordScore ? kFuenteRecord : kFuenteNormal;
        t->text = "SCORE: " + Ocho(score);
    }
    if (auto* t = textoMaxScore_gOver.get())
        t->text = (recordScore ? "NEW RECORD! \n MAX SCORE: " : "MAX SCORE: ") + Ocho(maxScore);

    const bool recordSaved = saved == maxSaved;
    if (auto* t = textoSaved_gOver.get()) {
        t->fontSize = recordSaved ? kFuenteRecord : kFuenteNormal;
        t->text = fmt::format("SAVED: {}", saved);
    }
    if (auto* t = textoMaxSaved_gOver.get())
        t->text = fmt::format("{}{}", recordSaved ? "NEW RECORD! \n MAX SAVED: " : "MAX SAVED: ", maxSaved);
}

void GameManager::CompararPuntuacion() {
    // The stored best is read again first, so the comparison does not depend on what this object
    // held. A tie writes and sends nothing.
    maxScore = settings().GetInt(kClaveMaxScore, maxScore);
    if (maxScore < score) {
        maxScore = score;
        settings().SetInt(kClaveMaxScore, score);
        settings().Save();
        // The run that set it, kept beside it as its proof.
        if (auto* grabacion = engine().GetSubsystem<engine::InputRecorder>()) {
            // A recording that cannot be kept is only logged; the new best stays stored and is
            // still sent.
            std::string error;
            if (!grabacion->KeepBest(error)) log().Warn("Record: cannot keep the run's recording ({})", error);
        }
        // Tested because calling an empty std::function throws.
        if (enviarLeaderboard) enviarLeaderboard(maxScore);
    }
}

void GameManager::CompararVidasSalvadas() {
    maxSaved = settings().GetInt(kClaveMaxSaved, maxSaved);
    if (maxSaved < saved) {
        maxSaved = saved;
        settings().SetInt(kClaveMaxSaved, saved);
        settings().Save();
    }
}

// Counted across runs and launches: the fourth life lost shows an interstitial,
// the fifth loads the next one and starts the count again.
void GameManager::GestionTocaAnuncio() {
    // A stored count beyond the cadence (written by something else) stops at the
    // top instead of overflowing; it then loads the next advert like any 5 or more.
    if (tocaAnuncio < std::numeric_limits<std::int32_t>::max()) ++tocaAnuncio;
    // Equality, not "at least", shows the advert once per cycle: a count of 3 becomes 4 and shows
    // it, and the next loss makes 5, loads another and returns to 0. A stored 9 becomes 10, which
    // shows nothing, loads and restarts.
    if (tocaAnuncio == kVidasParaMostrarAnuncio) {
        engine::Behaviour* anuncio = nullptr;
        // The first behaviour on the object that offers "ShowAd" is used; components that are not
        // behaviours fail the cast and are passed over. If none is found, LlamarAnuncio receives
        // null and does nothing.
        if (auto* o = AdManager.get())
            for (auto& c : o->components())
                if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()); b && b->HasMethod("ShowAd")) {
                    anuncio = b;
                    break;
                }
        LlamarAnuncio(anuncio, "ShowAd");
    }
    if (tocaAnuncio >= kVidasParaCargarAnuncio) {
        LlamarAnuncio(anuncioIntersticial.get(), "LoadAd");
        tocaAnuncio = 0;
    }
    // Written at every life lost, after any reset, so quitting between two losses does not lose
    // the count.
    settings().SetInt(kClaveTocaAnuncio, tocaAnuncio);
    settings().Save();
    log().Info("Valor tocaAnuncio es: {}", tocaAnuncio);
}

void GameManager::LlamarAnuncio(engine::Behaviour* anuncio, const char* metodo) {
    if (anuncio) anuncio->CallMethod(metodo);
}

void GameManager::OcultarPanelGameOver() { Activar(panelGameOver, false); }

void GameManager::IntentarDeNuevo() {
    time().timeScale = 1;
    engine().ReloadActiveScene();
}

void GameManager::QuitarAplicacion() { engine().Quit(); }

void GameManager::Recompensa(int incremento) {
    log().Info("Antes: La recompensa es {}", cantidad);
    // A running total with no lower limit, so a negative increment reduces it.
    cantidad += incremento;
    if (auto* t = recompensa.get()) t->text = fmt::format("Recompensa: {}", cantidad);
    log().Info("Despues: La recompensa es {}", cantidad);
}

// Display.

void GameManager::PintarSalud() {
    for (std::size_t i = 0; i < salud_gb.size(); ++i)
        if (auto* o = salud_gb[i].get())
            if (auto* imagen = o->GetComponent<engine::Image>())
                imagen->fillAmount = RellenoSalud(static_cast<int>(i), salud);
}

void GameManager::PintarVidas() {
    // With vida at 2, icons 0 and 1 show and icon 2 is hidden; at 0 all are hidden.
    for (std::size_t i = 0; i < vida_gb.size(); ++i) Activar(vida_gb[i], vida > static_cast<int>(i));
}

void GameManager::PintarScore() {
    if (auto* t = textoScore.get()) t->text = Ocho(score);
}

void GameManager::PintarSaved() {
    if (auto* t = textoSaved.get()) t->text = fmt::format("SAVED: {}", saved);
}

void GameManager::PintarContador(engine::Color32 panel, engine::Color32 texto) {
    if (auto* o = panelTextoContador.get())
        if (auto* i = o->GetComponent<engine::Image>()) i->color = panel;
    if (auto* t = textoContador.get()) t->color = texto;
}

void GameManager::Sonar(const engine::Ref<engine::AudioSource>& fuente, std::size_t clip) {
    // The size test makes a sound absent from a shorter audio_ list silent, where indexing it
    // would read past the end.
    if (auto* s = fuente.get(); s && clip < audio_.size()) s->PlayOneShot(audio_[clip]);
}
