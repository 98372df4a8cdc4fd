#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/Transform.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "platform/ui/UI.hpp"

// The game's side of the online leaderboard: it logs the device in on start,
// sends the display name typed in the name window, sends the best score when
// the record check asks, and fills the leaderboard window with the top ten.
// Nothing waits for the log-in. Every answer is logged; an error writes two
// lines (a fixed one, then the service's report) and changes nothing on screen.
// The window's state line says what the top ten is doing: "Press REFRESH" until
// a first read, "Loading…" while one is out, "No scores yet" for an empty board,
// nothing once rows show; a failed read puts back the line it found, rows and all,
// and is not tried again by itself.
// Once the top ten has come, the player's own place is asked for: inside the
// top ten his row is tinted; below it his row and his neighbours' go under
// `aroundParent`, tinted the same; with no score yet, nothing shows there.
class LeaderboardManager : public engine::Behaviour, public engine::Singleton<LeaderboardManager> {
public:
    engine::Ref<engine::GameObject> nameWindow;         // opened and closed by the scene, not here
    engine::Ref<engine::GameObject> leaderboardWindow;  // opened once a display name is accepted
    engine::Ref<engine::GameObject> nameError;          // not used by the code
    engine::Ref<engine::InputField> nameInput;
    std::string rowTemplate;                            // one row: at least three texts (place, name, score),
                                                        // a fourth for the tick of a verified score (or the
                                                        // mark of one being checked, on the player's own row)
    engine::Ref<engine::GameObject> rowsParent;
    engine::Ref<engine::Text> stateText;                // the top ten's state line, under the rows

    static constexpr const char* kTextoSinLeer = "Press REFRESH";
    static constexpr const char* kTextoCargando = "Loading\u2026";
    static constexpr const char* kTextoVacio = "No scores yet";
    engine::Ref<engine::GameObject> aroundParent;       // the player's place and his neighbours, under the top ten
    engine::Color ownRowColor{1, 1, 1, 1};              // the background of the player's own row

    static constexpr const char* kEstadistica = "BrunzoTolvanoScore";
    static constexpr int kFilas = 10;
    static constexpr int kVecinos = 1;  // shown above and below the player's own row
    static constexpr const char* kMarcaPendiente = "\u2026";  // the player's own row while a best of his is being checked

    LeaderboardManager();

    void OnCreate() override;
    void OnStart() override;  // Login

    void SendLeaderboard(int score);
    void SubmitNameButton();
    void GetLeaderBoard();

private:
    void Login();
    void OnLoginSuccess(const engine::LeaderboardLogin& result);
    void OnDisplayNameUpdate(const std::string& name);
    void OnLeaderboardUpdate(const std::string& guardado);
    void OnLeaderboardGet(const std::vector<engine::LeaderboardEntry>& entries);
    void OnLeaderboardAroundGet(const engine::LeaderboardNeighbours& around);
    // A row for `item` under `parent`, its texts filled; null when the template makes none.
    engine::GameObject* Fila(engine::GameObject& parent, const engine::LeaderboardEntry& item);
    void VaciarFilas(engine::GameObject& parent);
    void OnError(const std::string& report);
    void OnLeaderboardError(const std::string& report);
    void Estado(const std::string& texto);

    std::string estadoAntesDeLeer_ = kTextoSinLeer;  // put back when a read fails
    int lecturasFuera_ = 0;

    engine::LeaderboardClient* Cliente() const;
    // An answer for this manager, dropped if it has gone by the time it arrives.
    template <class... A>
    std::function<void(A...)> Para(void (LeaderboardManager::*handler)(A...));
};
