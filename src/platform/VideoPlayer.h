// Video players: a clip's frames advance by game time at a playback speed and go to a target texture.
// An animated texture (a list of frame textures, or just a frame count) stands in for real video content.
#pragma once

#include "platform/Asset.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class VideoClip : public Asset {
public:
    static constexpr const char* kTypeName = "VideoClip";
    int frameCount = 1;
    float frameRate = 30.f;
    /// Texture names of the frames, when the content is an animated texture.
    std::vector<std::string> frames;
    float length() const { return frameRate > 0.f ? static_cast<float>(frameCount) / frameRate : 0.f; }
};

class VideoPlayer : public Component {
public:
    static constexpr const char* kTypeName = "VideoPlayer";

    std::shared_ptr<VideoClip> clip;
    /// Rate of play: 1 is normal, 0 holds the frame.
    float playbackSpeed = 1.f;
    bool loop = true;
    bool playOnAwake = true;
    /// Where the frames go: a texture asset of the renderer, or a material's texture property.
    std::shared_ptr<Asset> targetTexture;
    std::shared_ptr<Asset> targetMaterial;
    std::string targetProperty = "_MainTex";

    static void describe(ClassBuilder<VideoPlayer>& c);

    /// Plays from where it stands (from the start after stop or the end).
    void play();
    /// Holds the current frame.
    void pause();
    /// Stops and returns to the first frame.
    void stop();
    bool isPlaying() const { return rt_.playing; }
    /// Seconds into the clip.
    double playTime() const { return rt_.time; }
    void setPlayTime(double seconds);
    /// Index of the frame showing now.
    int frame() const;
    /// The texture name of the frame showing now, "" when the clip has no frame list.
    std::string frameTexture() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    float timeField() const { return static_cast<float>(rt_.time); }
    void setTimeField(float t) { setPlayTime(t); }
    /// Play state belongs to one player; a copy starts from the first frame.
    struct Runtime {
        double time = 0;
        bool playing = false;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) = delete;
    };
    Runtime rt_;
};

} // namespace plat
