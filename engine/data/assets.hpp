#pragma once
// Everything under the assets folder, loaded and validated once at start.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/text_table.hpp"
#include "engine/gfx/anim_set.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/sound/clip_library.hpp"

namespace vk {

class BehaviourCatalog;
struct ReferenceResolver;
struct ObjectSpec;
struct SceneSpec;

class Assets {
public:
    Assets();
    ~Assets();

    // Reads every scene, template, sheet, animation set, font and clip under `root`.
    // Returns false and fills `errors` (all of them, not just the first) when any is broken.
    bool load(const std::string& root, const BehaviourCatalog& catalog, std::vector<AssetError>& errors);
    // The same over layered folders, first to last: a later layer adds its files, and a file at
    // the same place in a later layer (say scenes/juego.json) replaces the earlier one. Tests put
    // their own scenes over the game's assets this way.
    bool load(const std::vector<std::string>& roots, const BehaviourCatalog& catalog,
              std::vector<AssetError>& errors);

    // Reads the scenes, templates and text tables again from the same folders, over the sheets,
    // animation sets and clips loaded before: for tools that change only those files between loads
    // (the scene fuzzer). The same checks and errors as load().
    bool reloadObjects(const BehaviourCatalog& catalog, std::vector<AssetError>& errors);

    // Where load() keeps the packed atlas between starts (empty, the default: parse every time).
    // The key is every sheet's bytes, so a changed sheet or another set of layers parses again;
    // a sheet with errors is always parsed, so its messages are the same with or without it.
    void setAtlasCacheFolder(std::string folder) { atlasCacheFolder_ = std::move(folder); }
    // Whether the last load() read the atlas from that folder.
    bool atlasFromCache() const { return atlasFromCache_; }

    // The first layer (the game's own folder when there are several).
    const std::string& root() const { return root_; }
    const std::vector<std::string>& roots() const { return roots_; }
    const SceneSpec* scene(const std::string& name) const;
    const ObjectSpec* templ(const std::string& name) const;
    const AnimSet* animSet(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    // A text table the catalog declared, as its parser made it; nullptr when it was not loaded.
    const TextTable* textTable(const std::string& path) const;

    Atlas& atlas() { return atlas_; }
    const Atlas& atlas() const { return atlas_; }
    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }

private:
    std::vector<std::string> layered(const char* sub, const std::string& extension,
                                     std::vector<AssetError>& errors);
    bool loadObjects(const BehaviourCatalog& catalog, std::vector<AssetError>& errors, std::size_t before);
    // The steps of loadObjects, in order.
    struct ObjectNames;
    void loadTemplates(const BehaviourCatalog& catalog, std::vector<AssetError>& errors);
    std::vector<std::string> loadScenes(const BehaviourCatalog& catalog, std::vector<AssetError>& errors);
    void checkScenes(const BehaviourCatalog& catalog, ReferenceResolver resolver, const ObjectNames& names,
                     std::vector<AssetError>& errors) const;
    void checkTemplates(const BehaviourCatalog& catalog, ReferenceResolver resolver, const ObjectNames& names,
                        std::vector<AssetError>& errors);
    void loadTextTables(const BehaviourCatalog& catalog, std::vector<AssetError>& errors);
    void loadSheets(const std::vector<std::string>& paths, std::vector<AssetError>& errors);

    std::string root_;
    std::vector<std::string> roots_;
    std::map<std::string, std::unique_ptr<SceneSpec>> scenes_;
    std::map<std::string, std::shared_ptr<const ObjectSpec>> templates_;
    // Each template file's text as last parsed, with what it made: a reload parses only the
    // files whose text changed.
    struct ParsedTemplate {
        std::string text;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool settled = false;  // unchanged for a while when it was read: its time can be trusted
        std::shared_ptr<const ObjectSpec> spec;
    };
    std::map<std::string, ParsedTemplate> parsedTemplates_;
    // Each template's check as last made: the questions it asked of the other assets, with their
    // answers, and the errors it found.
    struct CheckedTemplate {
        enum Kind { Object, Template, Scene };
        struct Answer {
            Kind kind;
            std::string name;
            bool needText;
            bool yes;
        };
        std::shared_ptr<const ObjectSpec> spec;
        std::vector<Answer> answers;
        std::vector<AssetError> errors;
    };
    std::map<std::string, CheckedTemplate> checkedTemplates_;
    std::map<std::string, AnimSet> animSets_;
    std::map<std::string, std::string> animFiles_;  // set name -> its file, for messages
    std::set<std::string> misplaced_;               // misplaced paths reported in this load
    std::map<std::string, std::unique_ptr<TextTable>> textTables_;
    Atlas atlas_;
    std::string atlasCacheFolder_;
    bool atlasFromCache_ = false;
    ClipLibrary clips_;
};

// The file layer every loader reads through (a browser build serves a preloaded bundle here).
bool readTextFile(const std::string& path, std::string& out);
std::vector<std::string> listFiles(const std::string& folder, const std::string& extension);

}  // namespace vk
