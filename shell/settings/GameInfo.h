#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell::settings {

// The app's settings, all texts (flags are "0" or "1"), and two run-time flags. The host's copy
// is the one in effect; the game content carries a copy of its own with other defaults, which
// leaves out scaleMode and tests for China by the runtime's language as it stands.
class GameInfo {
 public:
  enum class Copy { HOST, CONTENT };

  static constexpr std::string_view PUBLISHER_ENVIRONMENT = "PLUMERINA_PUBLISHER";
  static constexpr std::string_view DEFAULT_PUBLISHER = "http://127.0.0.1:8765";
  static constexpr std::string_view ANALYTICS_ENVIRONMENT = "PLUMERINA_ANALYTICS";

  // A copy with its defaults.
  explicit GameInfo(Copy copy = Copy::HOST);

  // The settings in effect. Its publisher address comes from PLUMERINA_PUBLISHER when that holds
  // a valid one.
  static GameInfo& host();

  Copy copy() const { return copy_; }

  // Fields that a properties text can leave without a value are optional.
  std::optional<std::string> app_id;
  std::optional<std::string> name_zh_TW;
  std::optional<std::string> name_zh_CN;
  std::optional<std::string> name_en;
  std::optional<std::string> managedID_tavo;
  std::optional<std::string> managedID_quilo;
  std::optional<std::string> aspectRatio;
  std::string pubChannel = "default";
  std::optional<std::string> version;
  std::string AD_provider = "default";
  std::string AD_ID;
  std::string swfWidth;
  std::string swfHeight;
  std::string adPosition = "TOP-CENTER";
  std::string joyPadEnabled;
  std::string joyPadSettings;
  // "1": every ad request asks for the treatment of apps directed at children.
  std::string childDirected = "1";
  // The highest content rating of the ads shown: "G", "PG", "T" or "MA".
  std::string maxAdContentRating = "G";
  // "1": leaving the app from the cross-promotion window first asks a grown-up's question.
  std::string parentalGate = "0";
  // "1": the game's spoken lines are heard (the mute button still silences them).
  std::string voice = "1";
  // The host's copy only.
  std::optional<std::string> scaleMode;

  // Set when the cross-promotion list has arrived.
  bool cpEnabled = false;

  // Debug mode, from the marker file "ip.txt". The host's copy also marks untranslated texts.
  bool isDebug() const { return debug_; }
  void setDebug(bool on);

  // The publisher's servers (scheme and host, port optional) and the analytics property id.
  std::string publisherBase{DEFAULT_PUBLISHER};
  std::string gaTrackingId = "UA-00000000-1";
  // Where the analytics extension sends screen views (PLUMERINA_ANALYTICS); empty: nowhere.
  std::string analyticsEndpoint;
  // Takes an http or https address without a path (a final "/" is dropped); false, changing
  // nothing, for anything else.
  bool setPublisherBase(std::string_view address);

  // managedID_tavo in China, managedID_quilo elsewhere.
  std::optional<std::string> managedID() const;
  // The part of app_id after its last ".".
  std::optional<std::string> file_name() const;
  // The parts of adPosition before and after the first "-".
  std::string bannerV() const;
  std::optional<std::string> bannerH() const;
  bool bannerAvaliable() const;

  // Lines "key:value" separated by CR; keys "en...", "zh-cn", "zh-tw" and "cn" (both Chinese
  // names).
  void setGameName(std::string_view text);
  // "en:{0}\rzh-CN:{1}\rzh-TW:{2}" of the three names.
  std::string getGameName() const;

  // One setting by its key in the properties form ("joypad_enabled"); false, changing nothing,
  // for a key the settings do not have.
  bool set(std::string_view key, const std::string& value);
  // What is wrong with a value for that key ("takes 0 or 1"), for the settings whose values
  // form a known set; nothing when the value will do or the key takes any text.
  std::optional<std::string> valueProblem(std::string_view key, std::string_view value) const;

  // The properties form, "key=value" lines.
  void unserialize(std::string_view bytes);
  std::string serialize() const;

 private:
  bool inChina() const;

  Copy copy_;
  bool debug_ = false;
};

}  // namespace shell::settings
