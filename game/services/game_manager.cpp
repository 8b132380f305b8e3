/*
 * Signs the player in, moves the progress snapshot to and from a cloud saved game and posts kills
 * to a leaderboard, all through one sdk::GameServices object. Answers come back as callbacks while
 * GameServicesHost pumps that object, so sign-in, save and load call EnsurePump before they ask. A
 * save runs open, commit, written; a load runs select, open, read, restore. Both pass through
 * SavedGameOpened, where mSaving, set before the open, decides between writing and reading.
 * UI_page3 shows the outcome: its save status and sign-in panel are static members set from here.
 */
#include "game/services/game_manager.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/assets/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "game/core/saved_keys.h"
#include "game/services/game_services_host.h"
#include "game/services/ui_page3.h"
#include "sdk/services/local_services.h"

namespace game {

namespace {

constexpr const char* kSelectTitle = "Select saved game to load";
constexpr unsigned kSelectMaxEntries = 4;

// Uses localtime_r, which fills the caller's own tm, so no buffer is shared with other code that
// converts times.
std::string LocalDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::ostringstream s;
    s << std::put_time(&tm, "%c");
    return s.str();
}

}  // namespace

GameManager& GameManager::Instance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!sInstance) sInstance.reset(new GameManager());
    return *sInstance;
}

std::string GameManager::KillsLeaderboardId() {
    // Read again on each call; a missing section, a missing key or a value that is not a string
    // gives "kills".
    const cv::Json& s = cv::Settings::Section("services");
    if (s.is_object() && s.contains("leaderboardKills") && s["leaderboardKills"].is_string())
        return s["leaderboardKills"].get<std::string>();
    return "kills";
}

sdk::GameServices& GameManager::Services() {
    if (!services_) {
        // Saved games live beside the preference store, in the data folder.
        std::filesystem::path data;
        // With no store open the path stays empty, and LocalServices is made with that.
        if (cv::Prefs::IsOpen()) data = cv::Prefs::store().file().parent_path();
        services_ = std::make_unique<sdk::LocalServices>(data);
    }
    return *services_;
}

// Clearing mAuthenticating lets Authenticate run again even if a sign-in was in flight on the old
// platform. With the posted score back at 0, the next count above 0 is reported anew.
void GameManager::SetServices(std::unique_ptr<sdk::GameServices> s) {
    services_ = std::move(s);
    mAuthenticating = false;
    mHighestPostedScore = 0;
    mSaving = false;
}

// A host already in the world is reused, since a second one would pump the platform twice a frame
// and count the frame time double. The object survives scene loads, so an answer still in flight
// can arrive in the next scene.
void GameManager::EnsurePump() {
    cv::World* w = cv::World::currentOrNull();
    if (!w || w->FindObjectOfType<GameServicesHost>(true)) return;
    cv::GameObject* go = w->CreateObject("GameServices");
    w->DontDestroyOnLoad(go);
    go->AddComponent<GameServicesHost>();
}

// Looks at services_ directly, not through Services(), so asking for the state does not create the
// platform. No platform yet counts as signed out.
bool GameManager::Authenticated() const {
    return services_ && services_->IsAuthenticated();
}

void GameManager::Authenticate() {
    if (Authenticated() || mAuthenticating) return;
    EnsurePump();
    Services().Initialise({.savedGames = true, .leaderboardId = KillsLeaderboardId()});
    // Set before the request, so that an answer given inside the call would still be the last to
    // write the flag.
    mAuthenticating = true;
    Services().Authenticate([this](bool ok) {
        mAuthenticating = false;
        if (ok)
            if (cv::GameObject* panel = UI_page3::_LoginShow.get()) panel->SetActive(true);
    });
}

void GameManager::SignOut() {
    Services().SignOut();
}

// mSaving has to be true before the open, because SavedGameOpened may only learn from it that this
// open is for a write.
void GameManager::SaveProgress() {
    if (!Authenticated()) return;
    EnsurePump();
    UI_page3::_SaveGames = "Saving";
    mSaving = true;
    Services().OpenWithAutomaticConflictResolution(
        kSavedGameName,
        [this](sdk::RequestStatus s, const sdk::SavedGame& g) { SavedGameOpened(s, g); });
}

void GameManager::LoadFromCloud() {
    EnsurePump();
    // Holds through the selection screen, so the open that follows the player's choice reads the
    // game and does not overwrite it.
    mSaving = false;
    Services().ShowSelectSavedGameUI(
        kSelectTitle, kSelectMaxEntries, false, true,
        [this](sdk::SelectStatus s, const sdk::SavedGame& g) { SavedGameSelected(s, g); });
}

void GameManager::SavedGameSelected(sdk::SelectStatus status, const sdk::SavedGame& game) {
    if (status != sdk::SelectStatus::Selected) return;  // backed out
    // Opens by the chosen entry's own name, which need not be kSavedGameName.
    Services().OpenWithAutomaticConflictResolution(
        game.fileName,
        [this](sdk::RequestStatus s, const sdk::SavedGame& g) { SavedGameOpened(s, g); });
}

void GameManager::SavedGameOpened(sdk::RequestStatus status, const sdk::SavedGame& game) {
    if (status != sdk::RequestStatus::Success) return;
    if (mSaving) {
        // Must come before the update is filled, as coverPng is copied from mScreenImage.
        CaptureScreenshot();
        sdk::SavedGameUpdate update;
        update.playedMillis = mProgress.TotalPlayingTime().count();
        update.description = "Saved Game at " + LocalDateTime();
        update.coverPng = mScreenImage;
        // The snapshot is taken here, once the open has succeeded, not when the save was asked
        // for.
        Services().CommitUpdate(
            game, update, mProgress.ToBytes(),
            [this](sdk::RequestStatus s, const sdk::SavedGame& g) { SavedGameWritten(s, g); });
    } else {
        // The read answer brings only bytes, so the name is kept for the messages in
        // SavedGameLoaded.
        openedName_ = game.fileName;
        Services().ReadBinaryData(
            game,
            [this](sdk::RequestStatus s, const std::vector<uint8_t>& d) { SavedGameLoaded(s, d); });
    }
}

void GameManager::SavedGameLoaded(sdk::RequestStatus status, const std::vector<uint8_t>& data) {
    if (status != sdk::RequestStatus::Success || data.empty()) return;
    const std::string text(data.begin(), data.end());
    // A foreign or damaged saved game is refused whole: the store stays as it was.
    if (!GameProgress::LooksLikeSnapshot(text)) {
        cv::Log::Warn("saved game '{}' is not a progress snapshot; nothing loaded", openedName_);
        return;
    }
    try {
        // Called for its effect on the store, not for its result. SnapshotError means the data was
        // refused; a PrefsError comes from the store itself, and its message does not claim that
        // nothing was loaded.
        GameProgress::FromBytes(data);  // the returned object is not kept
    } catch (const SnapshotError& e) {
        cv::Log::Warn("saved game '{}' refused: {}; nothing loaded", openedName_, e.what());
    } catch (const cv::PrefsError& e) {
        cv::Log::Error("saved game '{}': {}", openedName_, e.what());
    }
}

void GameManager::SavedGameWritten(sdk::RequestStatus status, const sdk::SavedGame&) {
    UI_page3::_SaveGames = status == sdk::RequestStatus::Success ? "Success" : "Failed";
}

// Sends a score only when it beats the highest one sent in this run. With 40 already sent, a count
// of 40 does nothing, while 41 is sent and becomes the new mark. A count of 0 is not sent, as the
// mark starts there.
void GameManager::PostToLeaderboard() {
    const int score = cv::Prefs::GetInt(keys::KillMonsters);
    if (!Authenticated() || mHighestPostedScore >= score) return;
    Services().ReportScore(score, KillsLeaderboardId(), nullptr);
    mHighestPostedScore = score;
}

void GameManager::ShowLeaderboardUI() {
    if (!Authenticated()) return;
    // Reports first, so the newest count is on its way before the board opens.
    PostToLeaderboard();
    Services().ShowLeaderboardUI();
}

void GameManager::ShowAchievementsUI() {
    if (Authenticated()) Services().ShowAchievementsUI();
}

void GameManager::CaptureScreenshot() {
    // Cleared first, so without a world or a renderer the cover is empty and not the picture of an
    // earlier save.
    mScreenImage.clear();
    if (cv::World* w = cv::World::currentOrNull())
        if (cv::RenderSystem* r = w->GetSystem<cv::RenderSystem>())
            mScreenImage = r->backend().CaptureScreenPng();
}

}  // namespace game
