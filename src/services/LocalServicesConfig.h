#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Settings of the local stand-ins for the platform services (the two rewarded-video networks and
// the game-services client), and the per-build identifiers the game hands to them. They come from
// `services.cfg` in the data folder, then from flags such as --ads; tests set them directly.
//
// The file holds `key = value` lines ('#' starts a comment; a leading UTF-8 byte-order mark is
// skipped; numbers are plain decimals). It is read as hostile input: a wrong type, a value out
// of range, an unknown key, an oversized file or anything but a regular file rejects the whole
// file with one log line, and the defaults stay. A key set twice keeps its later value, with a
// warning.
struct LocalServicesConfig {
    // What the player does with a video that is shown.
    enum class Choice : uint8_t {
        Watch,  // watches to the end: the reward is earned
        Close,  // closes the video early: no reward
        Fail,   // the network fails to show it: no reward
    };

    static constexpr std::string_view kFileName = "services.cfg";
    static constexpr size_t kMaxFileBytes = 16 * 1024;
    static constexpr size_t kMaxTextLength = 128;
    static constexpr float kMaxSeconds = 60.f;

    // Identifiers (configuration values of the build).
    std::string applicationId = "kestrony-local-app";
    std::string rewardedUnitId = "kestrony-local-rewarded";
    std::string placementId = "rewardedVideo";
    std::string leaderboardId = "kestrony_best_level";

    // The request network: whether it has videos, how long a load takes, whether loads fail.
    bool requestAvailable = true;
    float requestLoadSeconds = 1.5f;
    bool requestLoadFails = false;
    // The placement network: whether its placement gets ready, and how long that takes.
    bool placementAvailable = true;
    float placementLoadSeconds = 2.5f;
    // How long a video lasts on its card (0: the video ends at once, without a card).
    float videoSeconds = 5.f;
    // When the player closes a video early on their own (Choice::Close).
    float closeAfterSeconds = 1.5f;
    Choice choice = Choice::Watch;
    // Whether the game-services client accepts the sign-in.
    bool signInAccepted = true;
    // The seed of the draw between the two networks.
    uint32_t networkSeed = 7;

    // The settings of this run.
    static LocalServicesConfig& Current();

    // Reads `text` (the contents of a services file) over the defaults. False, with `problem`
    // saying what was wrong, when the text is rejected; `out` is then left at the defaults.
    // Doubts that do not reject the text (a key set twice) are added to `notes`.
    static bool Parse(std::string_view text, LocalServicesConfig& out, std::string& problem,
                      std::vector<std::string>* notes = nullptr);
    // Reads `folder`/services.cfg into Current() when the file exists; logs one line and keeps
    // the defaults when it is rejected. The file is opened without blocking, so a pipe or a
    // device in its place is refused rather than waited on.
    static void LoadFolder(const std::string& folder);
    // Applies an --ads value (ready, none, fail, skip); false for any other text.
    bool ApplyAdsMode(std::string_view mode);
    // These settings in the file's own form, every key written, seconds to 12 decimals, so that
    // Parse of the text gives them back: what a replay keeps of the settings its session had.
    std::string Text() const;
};
