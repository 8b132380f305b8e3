#pragma once
// Engine types the game's classes hold. The modules that define them (physics, navigation,
// animation, audio, render, ui, assets, sdk) include their own headers where the behaviour is
// built; the declarations only need the names. A Ref to one of these types must not be
// dereferenced, and neither it nor an AssetRef to one can be registered as a scene-data field,
// until its module's header is included.

namespace cv {
// physics
class Collider;
class BoxCollider;
class CapsuleCollider;
class Rigidbody;
struct RaycastHit;
struct Collision;
// navigation
class NavMeshAgent;
class NavMeshObstacle;
// animation
class Animator;
class AnimatorController;
// audio and video
class AudioSource;
class AudioClip;
class AudioMixer;
class VideoPlayer;
// render
class Camera;
class Material;
class Renderer;
class LineRenderer;
class ParticleSystem;
class RenderTexture;
class Texture;
// ui
class Image;
class RawImage;
class Text;
class Button;
class Slider;
class Toggle;
class Scrollbar;
struct Sprite;
class EventBindings;
// assets
class AsyncOperation;
}  // namespace cv

// Stand-ins of the advertising and game-services platforms (sdk/).
namespace sdk {
class RewardedAd;
class RewardedInterstitialAd;
class BannerView;
class InterstitialAd;
}  // namespace sdk
