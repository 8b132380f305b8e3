/*
 * Fills the picture child of the scene cards from a coroutine that Start launches. It takes the
 * buttons from the UI_Scene00 on the same object, looks up each one's scene path in the build list
 * and gives the matching picture to the card's image.
 */
#include "game/level/ui_scene_pictures.h"

#include "engine/assets/build_list.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/scene_picture.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_scene00.h"

namespace game {

CV_REGISTER(UI_ScenePictures, r) {
    (void)r;
}

void UI_ScenePictures::Start() {
    StartCoroutine(FillCards());
}

cv::Routine UI_ScenePictures::FillCards() {
    const UI_Scene00* page = GetComponent<UI_Scene00>();
    if (!page) co_return;
    const cv::BuildList build = cv::BuildList::Load(cv::Resources::root());
    for (size_t n = 0; n < page->_SceneButtons.size(); ++n) {
        co_await cv::NextFrame{};
        // Re-read each frame: the page may have gone meanwhile.
        const cv::Button* button = page->_SceneButtons[n].get();
        cv::Transform* child = button ? button->transform()->Find(kPictureChild) : nullptr;
        cv::RawImage* image = child ? child->gameObject()->GetComponent<cv::RawImage>() : nullptr;
        if (!image) continue;
        // Card 0 maps to build index 2; an empty path leaves the image's texture as it was.
        const std::string& path = build.path(static_cast<int>(n) + kFirstLevelScene);
        if (!path.empty()) image->texture = cv::ScenePictures::Get(path);
    }
}

}  // namespace game
