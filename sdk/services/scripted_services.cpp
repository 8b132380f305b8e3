/*
 * Plays the platform from fields the test fills in. A request is logged in `calls`, its result is
 * worked out from the script and the cloud map, and the callback goes out through Post or Answer
 * after the delay. Changes to the cloud happen during the request itself, before its answer
 * arrives.
 */
#include "sdk/services/scripted_services.h"

namespace sdk {

void ScriptedServices::Initialise(const ServicesConfig& c) {
    config = c;
    calls.push_back("Initialise");
}

void ScriptedServices::Authenticate(Done done) {
    calls.push_back("Authenticate");
    // signInSucceeds is read on delivery, so a test may change it while the answer is pending.
    // This object must still exist by then.
    Post(
        [this, done = std::move(done)] {
            signedIn_ = signInSucceeds;
            if (done) done(signInSucceeds);
        },
        delaySeconds);
}

void ScriptedServices::SignOut() {
    calls.push_back("SignOut");
    signedIn_ = false;
}

void ScriptedServices::OpenWithAutomaticConflictResolution(const std::string& fileName,
                                                           Opened done) {
    calls.push_back("Open " + fileName);
    SavedGame game;
    game.fileName = fileName;
    if (auto it = cloud.find(fileName); it != cloud.end()) {
        game = it->second.meta;
        if (auto c = conflicts.find(fileName); c != conflicts.end()) {
            // ResolveConflict returns a reference to one of its arguments, so comparing addresses
            // tells which version won.
            const bool second =
                &ResolveConflict(it->second.meta, c->second.meta) == &c->second.meta;
            if (second) it->second = c->second;
            // The conflict is settled once, whatever openStatus says; erasing comes after the copy
            // because it invalidates `c`.
            conflicts.erase(c);
            game = it->second.meta;
        }
        game.fileName = fileName;
    }
    Answer(std::move(done), delaySeconds, openStatus, game);
}

void ScriptedServices::ShowSelectSavedGameUI(const std::string& title, unsigned maxEntries, bool,
                                             bool, Selected done) {
    calls.push_back("Select");
    lastSelectTitle = title;
    lastSelectMax = maxEntries;
    SavedGame game;
    // A set name wins even if the cloud lacks it; otherwise the first save in name order is taken.
    if (!selectedName.empty())
        game.fileName = selectedName;
    else if (!cloud.empty())
        game = cloud.begin()->second.meta, game.fileName = cloud.begin()->first;
    Answer(std::move(done), delaySeconds, selectStatus, game);
}

void ScriptedServices::ReadBinaryData(const SavedGame& game, Read done) {
    calls.push_back("Read " + game.fileName);
    std::vector<uint8_t> data;
    // An unknown name yields empty data, still with readStatus.
    if (auto it = cloud.find(game.fileName); it != cloud.end()) data = it->second.data;
    Answer(std::move(done), delaySeconds, readStatus, std::move(data));
}

void ScriptedServices::CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                                    const std::vector<uint8_t>& data, Opened done) {
    calls.push_back("Commit " + game.fileName);
    lastUpdate = update;
    RequestStatus s = commitStatus;
    SavedGame result = game;
    // On any other status the cloud stays unchanged and the caller gets its own game back.
    if (s == RequestStatus::Success) {
        result.description = update.description;
        result.playedMillis = update.playedMillis;
        cloud[game.fileName] = {result, data, update.coverPng};
    }
    Answer(std::move(done), delaySeconds, s, result);
}

void ScriptedServices::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    calls.push_back("ReportScore");
    scores.emplace_back(score, leaderboardId);
    Answer(std::move(done), delaySeconds, true);
}

}  // namespace sdk
