// Where scene files are found, and the decoders of the shared asset kinds that scene files declare.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat {

class AssetDecoders; // platform internal: see detail/SceneFormat.h
class World;

class SceneLibrary {
public:
    /// `folder` holds "<Name>.json" scene files (default: the project's scenes folder).
    explicit SceneLibrary(std::string folder = defaultFolder());
    ~SceneLibrary();
    /// The file of a scene: a path ending in ".json" as it is, otherwise "<folder>/<name>.json".
    std::string resolve(std::string_view nameOrPath) const;
    /// The scene name of a path or name ("scenes/MenuMain.json" -> "MenuMain").
    static std::string sceneNameOf(std::string_view nameOrPath);
    const std::string& folder() const { return folder_; }
    static std::string defaultFolder();
    AssetDecoders& decoders() { return *decoders_; }

    /// Builds the scene `nameOrPath` now, detached and without hooks, for the next World::loadScene of the
    /// same file, which then only brings it up (or reports its refusal). Lets a run build its first scene
    /// while its window opens; scene code, which may look at the screen and the renderer, runs at the load.
    void prepare(World& world, std::string_view nameOrPath);
    /// Throws a prepared build away (a run that ends before loading it).
    void dropPrepared();

private:
    struct Prepared;
    friend class World;
    /// The prepared build of `file`; nullptr when none was prepared for it (another one is dropped).
    std::unique_ptr<Prepared> takePrepared(const std::string& file);

    std::string folder_;
    std::unique_ptr<AssetDecoders> decoders_;
    std::unique_ptr<Prepared> prepared_;
};

/// Reads and builds a scene file the way a load does, then throws the result away: the running scene is
/// untouched and no component hook runs. False with the load's message when the file would be refused.
bool checkSceneFile(World& world, std::string_view path, std::string* error = nullptr);

} // namespace plat
