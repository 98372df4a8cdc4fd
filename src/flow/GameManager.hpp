#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/UI.hpp"

// The run manager of the play scene: score, saved swimmers, lives, health, the
// countdown clock, the HUD that shows them and the warning banners; the game
// over with its records, the retry, and the interstitial cadence. One lives at a
// time; everything else reaches it through Instance() and a few public fields.
class GameManager : public engine::Behaviour, public engine::Singleton<GameManager> {
    using Objetos = std::vector<engine::Ref<engine::GameObject>>;

    // What the first game over found of each tag; none until then.
    std::optional<Objetos> nino, caracola, tiburon, neutralizado, lancha, pina, salvavidas, platano, puntos,
        galapago, torero, catulu, miniCatulu;

public:
    // Clips: 0 low time, 1 pause, 2 resume (on miAudio); 3 health, 4 time, 5 life (on miAudio2).
    std::vector<engine::AudioClipRef> audio_;
    engine::Ref<engine::AudioSource> miAudio;
    engine::Ref<engine::AudioSource> miAudio2;

private:
    bool puedeSonar = true;  // the low-time clip may still play in this pass below 30 s

public:
    engine::Ref<engine::Text> recompensa;  // the reward counter, driven by the adverts
    std::int32_t cantidad = 0;
    engine::Ref<engine::GameObject> AdsManager;

    Objetos vida_gb;  // life icons: icon i shows while vida > i
    std::int32_t vida = 3;
    Objetos salud_gb;  // five health images, two points each
    std::int32_t salud = 10;
    Objetos aviso_gb;  // the nine warning banners, by index (kAviso...)
    // Why the last life went, under the life-lost banner: a line of its own that
    // the banners' hiding leaves alone, shown from the loss to the revival's end.
    engine::Ref<engine::GameObject> causaVidaPerdida;
    engine::Ref<engine::Text> textoCausaVidaPerdida;
    static constexpr const char* kCausaSalud = "OUT OF HEALTH";
    static constexpr const char* kCausaTiempo = "OUT OF TIME";

    engine::Ref<engine::GameObject> panelTextoContador;  // carries the clock panel's image
    engine::Ref<engine::Text> textoContador;
    float tiempoQueQueda = 0;  // seconds; the scene sets the start value
    bool tiempoActivado = false;

    engine::Ref<engine::Text> textoScore;
    engine::Ref<engine::Text> textoScore_gOver, textoMaxScore_gOver;
    std::int32_t score = 0;
    std::int32_t maxScore = 0;
    engine::Ref<engine::GameObject> panelScore;  // carries an animator

    engine::Ref<engine::Text> textoSaved;  // its object carries an animator
    engine::Ref<engine::Text> textoSaved_gOver, textoMaxSaved_gOver;
    std::int32_t saved = 0;
    std::int32_t maxSaved = 0;
    engine::Ref<engine::GameObject> panelSaved;  // carries an animator

    Objetos boton_gb;  // on-screen controls, hidden at game over
    // The pause overlay: "Abrir" as the player pauses, "Cerrar" as the game resumes.
    engine::Ref<engine::Behaviour> menuPausa;
    engine::Ref<engine::GameObject> panelGameOver;
    engine::Ref<engine::Button> botonTryAgain;

    // The interstitial adverts: the behaviour on AdManager shows one ("ShowAd"),
    // the reference loads the next ("LoadAd"). Both are reached by method name, so
    // any interstitial behaviour with those methods serves; left empty, nothing shows.
    engine::Ref<engine::GameObject> AdManager;
    std::int32_t tocaAnuncio = 0;  // lives lost since the last interstitial load
    engine::Ref<engine::Behaviour> anuncioIntersticial;

    // Where a new best score goes. The online leaderboard sets it; until then a new
    // best is stored on the device and sent nowhere.
    std::function<void(int)> enviarLeaderboard;

    // Banner indices in aviso_gb.
    static constexpr int kAvisoPocoTiempo = 0;
    static constexpr int kAvisoTiempoAgotado = 1;
    static constexpr int kAvisoResurreccion = 2;
    static constexpr int kAvisoVidaPerdida = 3;
    static constexpr int kAvisoTiempo = 4;
    static constexpr int kAvisoSalud = 5;
    static constexpr int kAvisoEscudo = 6;
    static constexpr int kAvisoVida = 7;
    static constexpr int kAvisoHelicoptero = 8;

    static constexpr float kTiempoRestablecido = 180.f;  // the time power-up and the revival
    static constexpr float kDuracionAviso = 3.f;          // power-up banners

    GameManager();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;  // the clock

    // Counters.
    void RedibujarScore(int cantidad);
    void RedibujarScoreParaMal(int cantidad);
    void RedibujarVidasSalvadas(int cantidad);
    void RedibujarVidasSalvadasParaMal(int cantidad);
    void RestarSalud();
    void SumarSalud();
    void RestablecerSalud();
    void RestarVida();
    void SumarVida();
    void RestablecerTiempo();

    // Banners.
    void AvisoEscudoActivado();
    void AvisoHelicoptero();

    // On-screen buttons, forwarded to the player.
    void Saltar();
    void LanzarPlatano();
    void LanzarSalvavidas();
    void LlamarHelicoptero();  // the phone's button: what H does
    void Pausa();

    // Game over, retry and quit.
    void MostrarPanelGameOver();
    void OcultarPanelGameOver();
    void IntentarDeNuevo();
    void QuitarAplicacion();

    // The reward counter, paid by the reward advert button; not stored, not the score.
    void Recompensa(int incremento);

    // The clock's text for a time left in seconds ("3 : 00").
    static std::string TextoContador(float tiempo);
    // What that text shows: whole minutes and seconds.
    struct Reloj {
        int minutos, segundos;
        bool operator==(const Reloj&) const = default;
    };
    static Reloj RelojDe(float tiempo);
    static std::string TextoContador(Reloj reloj);
    // Fill amount of health image i (0..4) at a given health.
    static float RellenoSalud(int imagen, int salud);

private:
    // The clock's text changes once a second: it is formatted only then.
    std::optional<std::pair<Reloj, std::string>> relojFormateado_;

    void OcultarAvisos();
    void MostrarCausa(const char* causa);  // null hides it
    void CompararPuntuacion();
    void CompararVidasSalvadas();
    void GestionTocaAnuncio();

    void MostrarAviso(int indice, bool mostrar);
    void AvisoTemporal(int indice);  // hide all, show one, hide all again after kDuracionAviso
    void PintarSalud();
    void PintarVidas();
    void PintarScore();
    void PintarSaved();
    void PintarContador(engine::Color32 panel, engine::Color32 texto);
    void Sonar(const engine::Ref<engine::AudioSource>& fuente, std::size_t clip);
    void LlamarAnuncio(engine::Behaviour* anuncio, const char* metodo);
};
