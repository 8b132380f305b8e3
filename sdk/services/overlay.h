#pragma once
// A full-screen panel drawn over the game for the platform's own screens (saved-game
// selection, leaderboard, achievements): a dark backdrop that swallows pointers, a title,
// rows of text or buttons, and a way back. It lives across scene loads until closed.

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace cv {
class GameObject;
class Transform;
}  // namespace cv

namespace sdk {

class Overlay {
  public:
    // Builds the panel in the running world; `name` is the root object's name.
    Overlay(const std::string& name, const std::string& title);
    ~Overlay();  // closes it
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // A row of text below the last one.
    void AddText(const std::string& text);
    // A row button (named `name`, showing `label`), optionally with a small button beside it.
    void AddRow(const std::string& name, const std::string& label, std::function<void()> onClick,
                const std::string& sideName = {}, const std::string& sideLabel = {},
                std::function<void()> onSide = {});
    // The button at the bottom (named "Back").
    void SetBack(const std::string& label, std::function<void()> onClick);
    void Close();
    bool open() const;

  private:
    cv::Ref<cv::GameObject> root_;
    cv::Ref<cv::GameObject> panel_;
    int rows_ = 0;
};

}  // namespace sdk
