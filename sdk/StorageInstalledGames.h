#pragma once
// The registry of the publisher's games installed on this device: game keys, this game's own
// among them, kept in the app's files, the shared documents and user folders, a local store,
// or (on Apple systems) the publisher's app group, so that the publisher's games share one
// list. Writing needs the create-personalised-ads right, reading the select right; a child's
// session has neither. Only keys of 3 to 64 hexadecimal digits are taken, at most MAX_GAMES,
// and the stored copies are rewritten only after they were read.
//   auto reg = std::make_shared<game::StorageInstalledGames>(gameKey);
//   std::string list = reg->istalledGames();  // "k1,k2,..."
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StorageInstalledGames {
  public:
    static inline const std::string FILE_NAME = "installedGames.str";
    static inline const std::string FILE_NAME_APP_GROUP = "installedGames";  // the app group's key
    static inline const std::string DIRECTORY = "vorelune/installedList";
    static inline const std::string PROBE_FILE = "support.tss";
    static inline const std::string STORE_KEY = "list";
    static constexpr size_t MAX_GAMES = 64;

    // Reads the rights, settles the external copies, loads the list and adds this game's key.
    explicit StorageInstalledGames(const std::string& gameKey);

    // Re-reads the rights and the app group's state; neither loads nor saves the list.
    void loadStorageRights();
    // The installed-games scan: the keys of appKeys whose package (the id at the same place
    // of appIds) has its folder beside this app's own. Needs both rights.
    void retrieveInstalledGamesFromExternalFilesDir(const std::string& currentKey, const std::string& appIds,
                                                    const std::string& appKeys);

    // The keys joined by "," (spelled so on purpose: callers use this name).
    std::string istalledGames() const;
    const std::vector<std::string>& games() const { return list_; }
    bool enabledWrite() const { return write_; }
    bool enabledRead() const { return read_; }
    bool appGroupMode() const { return appGroup_; }
    bool externalCopies() const { return external_; }

    // Whether the text may enter the list: 3 to 64 hexadecimal digits.
    static bool isGameKeyPiece(std::string_view piece);

  private:
    void settleExternalCopies();
    void load();
    void merge(const std::string& text);
    // Appends an absent key and saves; false when it is refused or already there.
    bool add(const std::string& key);
    void save();

    std::vector<std::string> list_;
    bool write_ = false, read_ = false, appGroup_ = false, external_ = false;
    bool loaded_ = false;  // the stored copies were read at creation
};

}  // namespace game
