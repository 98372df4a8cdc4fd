#include "services/LeaderboardManager.hpp"

#include <memory>

#include "content/GameVersion.hpp"
#include "platform/Engine.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"

namespace {
const char* const kClaveMaxScore = "maxScore_";
}  // namespace

LeaderboardManager::LeaderboardManager() {
    Expose("SubmitNameButton", [this] { SubmitNameButton(); });
    Expose("GetLeaderBoard", [this] { GetLeaderBoard(); });
}

void LeaderboardManager::OnCreate() { ClaimInstance(*this); }

void LeaderboardManager::OnStart() {
    Estado(kTextoSinLeer);
    Login();
}

void LeaderboardManager::Estado(const std::string& texto) {
    if (engine::Text* t = stateText.get()) t->text = texto;
}

engine::LeaderboardClient* LeaderboardManager::Cliente() const {
    return engine().GetSubsystem<engine::LeaderboardClient>();
}

// Wraps a member handler as a callback that may outlive this object. It captures a Ref and checks
// it when the answer comes: a manager already gone gives null, and one marked for destruction but
// still present is skipped too. It relies on shared_from_this, so a shared_ptr must already own
// the manager when a request is made.
template <class... A>
std::function<void(A...)> LeaderboardManager::Para(void (LeaderboardManager::*handler)(A...)) {
    engine::Ref<LeaderboardManager> yo(std::static_pointer_cast<LeaderboardManager>(shared_from_this()));
    return [yo, handler](A... args) {
        if (LeaderboardManager* m = yo.get(); m && !m->destroyRequested()) (m->*handler)(args...);
    };
}

void LeaderboardManager::Login() {
    engine::LeaderboardClient* c = Cliente();
    if (!c) return OnError("there is no leaderboard service in this game");
    // With createAccount set, the first log-in from a new device opens an account instead of
    // failing.
    c->LoginWithCustomId(c->deviceId(), /*createAccount=*/true, /*getPlayerProfile=*/true,
                         Para<const engine::LeaderboardLogin&>(&LeaderboardManager::OnLoginSuccess),
                         Para<const std::string&>(&LeaderboardManager::OnError));
}

void LeaderboardManager::SubmitNameButton() {
    // A missing input field counts as an empty name, which is still sent.
    const std::string nombre = nameInput ? nameInput->text : std::string();
    if (engine::LeaderboardClient* c = Cliente())
        c->UpdateUserTitleDisplayName(nombre, Para<const std::string&>(&LeaderboardManager::OnDisplayNameUpdate),
                                      Para<const std::string&>(&LeaderboardManager::OnError));
    else
        OnError("there is no leaderboard service in this game");
    log().Write(nombre);
}

void LeaderboardManager::SendLeaderboard(int /*score*/) {
    // The stored best is the number just passed; it is read back as the record check left it.
    const int mejor = settings().GetInt(kClaveMaxScore, 0);
    engine::LeaderboardClient* c = Cliente();
    if (!c) return OnError("there is no leaderboard service in this game");
    // The run that set it goes with it: the service replays it before it believes the number.
    engine::ScoreProof prueba{content::kGameVersion, {}};
    if (auto* grabacion = engine().GetSubsystem<engine::InputRecorder>()) prueba.recording = grabacion->best();
    c->UpdatePlayerStatistics({{kEstadistica, mejor}}, Para<const std::string&>(&LeaderboardManager::OnLeaderboardUpdate),
                              Para<const std::string&>(&LeaderboardManager::OnError), std::move(prueba));
}

void LeaderboardManager::GetLeaderBoard() {
    engine::LeaderboardClient* c = Cliente();
    if (!c) return OnError("there is no leaderboard service in this game");
    if (lecturasFuera_++ == 0) {
        if (engine::Text* t = stateText.get()) estadoAntesDeLeer_ = t->text;
        Estado(kTextoCargando);
    }
    c->GetLeaderboard(kEstadistica, 0, kFilas,
                      Para<const std::vector<engine::LeaderboardEntry>&>(&LeaderboardManager::OnLeaderboardGet),
                      Para<const std::string&>(&LeaderboardManager::OnLeaderboardError));
}

void LeaderboardManager::OnLoginSuccess(const engine::LeaderboardLogin&) { log().Write("Login validado/¡cuenta creada! :)"); }

void LeaderboardManager::OnDisplayNameUpdate(const std::string&) {
    log().Write("Nombre en el display actualizado");
    if (auto* w = leaderboardWindow.get()) w->SetActive(true);
}

void LeaderboardManager::OnLeaderboardUpdate(const std::string& guardado) {
    log().Write("¡El Leaderboard se ha enviado!");
    // The service kept a better score than this device's (its records were lost): its word goes to the log.
    if (!guardado.empty()) log().Write(guardado);
}

namespace {
void Tenir(engine::GameObject& fila, const engine::Color& color) {
    if (auto* fondo = fila.GetComponent<engine::Image>()) fondo->color = color;
}
}  // namespace

void LeaderboardManager::VaciarFilas(engine::GameObject& padre) {
    // Walk a copy: destroying takes effect at the end of the frame, but the list is not ours to change meanwhile.
    const std::vector<engine::Transform*> viejas = padre.transform().children();
    for (engine::Transform* fila : viejas) Destroy(fila->gameObject());
}

engine::GameObject* LeaderboardManager::Fila(engine::GameObject& padre, const engine::LeaderboardEntry& item) {
    engine::GameObject* fila = Instantiate(rowTemplate, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &padre.transform());
    if (!fila) return nullptr;
    std::vector<engine::Text*> textos = fila->GetComponentsInChildren<engine::Text>(true);
    if (textos.size() >= 3) {
        textos[0]->text = std::to_string(item.position + 1);
        textos[1]->text = item.displayName;
        textos[2]->text = std::to_string(item.value);
    }
    // A row with a fourth text marks the scores the service proved by replaying their runs, and
    // the player's own while a best of his is still being checked (the tick comes once it is verified).
    if (textos.size() >= 4) {
        engine::LeaderboardClient* c = Cliente();
        const bool pendiente = c && c->pendingProofs() > 0 && !item.playerId.empty() && item.playerId == c->playerId();
        textos[3]->text = pendiente ? kMarcaPendiente : item.verified ? "\u2713" : "";
    }
    return fila;
}

void LeaderboardManager::OnLeaderboardGet(const std::vector<engine::LeaderboardEntry>& entries) {
    if (lecturasFuera_ > 0) --lecturasFuera_;
    Estado(entries.empty() ? kTextoVacio : "");
    estadoAntesDeLeer_ = entries.empty() ? kTextoVacio : "";
    engine::GameObject* padre = rowsParent.get();
    if (!padre) return;
    VaciarFilas(*padre);
    for (const engine::LeaderboardEntry& item : entries) {
        Fila(*padre, item);
        log().Info("PLACE: {} | ID: {} | VALUE: {}", item.position, item.playerId, item.value);
    }
    engine::LeaderboardClient* c = Cliente();
    if (!c || !aroundParent) return;
    c->GetLeaderboardAroundPlayer(kEstadistica, kVecinos,
                                  Para<const engine::LeaderboardNeighbours&>(&LeaderboardManager::OnLeaderboardAroundGet),
                                  Para<const std::string&>(&LeaderboardManager::OnError));
}

void LeaderboardManager::OnLeaderboardAroundGet(const engine::LeaderboardNeighbours& around) {
    engine::GameObject* cerca = aroundParent.get();
    if (!cerca) return;
    VaciarFilas(*cerca);
    if (!around.ranked) return;
    log().Info("MY PLACE: {} | VALUE: {}", around.position, [&] {
        for (const auto& e : around.entries)
            if (e.position == around.position) return e.value;
        return 0;
    }());
    if (around.position < kFilas) {
        // His row is among the top ten already shown (rows on their way out skipped).
        std::int64_t i = 0;
        if (engine::GameObject* padre = rowsParent.get())
            for (engine::Transform* t : padre->transform().children()) {
                if (t->gameObject().destroyRequested()) continue;
                if (i++ == around.position) Tenir(t->gameObject(), ownRowColor);
            }
        return;
    }
    for (const engine::LeaderboardEntry& item : around.entries) {
        if (item.position < kFilas) continue;  // shown in the top ten
        engine::GameObject* fila = Fila(*cerca, item);
        if (fila && item.position == around.position) Tenir(*fila, ownRowColor);
    }
}

// The rows stay as they were; so does the line that went with them.
void LeaderboardManager::OnLeaderboardError(const std::string& report) {
    if (lecturasFuera_ > 0 && --lecturasFuera_ == 0) Estado(estadoAntesDeLeer_);
    OnError(report);
}

void LeaderboardManager::OnError(const std::string& report) {
    log().Write("Error mientras se logueaba/¡creando cuenta! :S");
    log().Write(report);
}
