/*
 * Checks how materials load from JSON and how renderers share or copy them, then the global shader
 * values. Most material tests start from one sample text, turned into a material as if it came
 * from a fixed asset path. A renderer draws its shared material until material() is called, which
 * gives it a copy of its own, and assigning another shared material ends that. Shader globals
 * belong to the process, so the last test clears them before and after use.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

using namespace cv;

namespace {
// No file is read: the path in the context supplies the material's name, "Skin", and the file
// named in load errors.
std::shared_ptr<Material> Load(const char* text) {
    return Material::FromJson(Json::parse(text), LoadContext("assets/Materials/Skin.json"));
}
const char* kSkin = R"({"shader": "Cindervault/Skin",
    "floats": {"_GlobelPlayerLife": 1, "_Dissolve": 0},
    "colors": {"_BaseColor": "#ff0000"},
    "vectors": {"_Wind": [0, 0, 1, 0]},
    "textures": {"_MainTex": "white", "_Mask": null}})";
}  // namespace

TEST(Material, LoadsShaderAndEveryKindOfProperty) {
    auto m = Load(kSkin);
    EXPECT_EQ(m->name(), "Skin");
    EXPECT_EQ(m->shader(), Shader::Find("Cindervault/Skin")) << "shaders are one object per name";
    EXPECT_EQ(m->GetFloat("_GlobelPlayerLife"), 1.0f);
    // color() reads _BaseColor. The six digits ff0000 carry no alpha, which comes out as 1.
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m->GetVector("_Wind"), Vec4(0, 0, 1, 0));
    ASSERT_NE(m->GetTexture("_MainTex"), nullptr);
    // A null texture still counts as a property that is set, unlike a name missing from the file.
    EXPECT_TRUE(m->HasProperty("_Mask"));
    EXPECT_EQ(m->GetTexture("_Mask"), nullptr);
    EXPECT_EQ(Load("{}")->shader()->name(), Material::kDefaultShader);

    // Each text is paired with the JSON pointer its error must carry. The pointer goes as deep as
    // the bad value: one wrong float gives /floats/_Dissolve, while an array in place of the whole
    // group gives /floats. Unknown keys such as "queue" are errors too.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"shader": ""})", "/shader"},
        {R"({"floats": {"_Dissolve": "half"}})", "/floats/_Dissolve"},
        {R"({"colors": {"_BaseColor": "#ff00"}})", "/colors/_BaseColor"},
        {R"({"textures": {"_MainTex": "Sprites/Wall"}})", "/textures/_MainTex"},
        {R"({"floats": [1]})", "/floats"},
        {R"({"shader": "Standard", "queue": 3000})", "/queue"},
    };
    for (auto [json, pointer] : bad) {
        try {
            Load(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "assets/Materials/Skin.json");
            EXPECT_EQ(e.pointer(), pointer) << json << ": " << e.what();
        }
    }
}

TEST(Material, UnsetValuesReadAsZeroAndAreWarnedAboutOnce) {
    auto m = Load(kSkin);
    int warnings = 0;
    int sink =
        Log::AddSink([&](LogLevel l, std::string_view) { warnings += l == LogLevel::Warning; });
    // One letter short of _Dissolve, so the name is not set. The second read must return 0 again
    // without another warning.
    EXPECT_EQ(m->GetFloat("_Disolve"), 0.0f);
    EXPECT_EQ(m->GetFloat("_Disolve"), 0.0f);
    EXPECT_EQ(m->GetColor("_Tint"), Color::Clear());
    Log::RemoveSink(sink);
    // Three reads of two names: _Disolve warns on the first of its two, _Tint on its one.
    EXPECT_EQ(warnings, 2) << "one per misspelt name";
}

TEST(Material, RendererInstanceIsItsOwnSharedMaterialIsEveryones) {
    World world;
    auto shared = Load(kSkin);
    auto mk = [&](const char* n) {
        GameObject* go = world.CreateObject(n);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = shared;
        return r;
    };
    MeshRenderer* a = mk("MonsterA");
    MeshRenderer* b = mk("MonsterB");
    EXPECT_EQ(a->drawnMaterial(), shared.get());

    // One monster dissolves: only its own copy changes.
    Material* mine = a->material();
    EXPECT_EQ(a->material(), mine) << "made once";
    mine->SetFloat("_Dissolve", 0.7f);
    EXPECT_EQ(a->drawnMaterial(), mine);
    EXPECT_NE(mine->name(), shared->name());
    EXPECT_EQ(shared->GetFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(b->drawnMaterial()->GetFloat("_Dissolve"), 0.0f);

    // The player's life on the shared material shows on every sharer, not on copies.
    shared->SetFloat("_GlobelPlayerLife", 0.3f);
    EXPECT_EQ(b->drawnMaterial()->GetFloat("_GlobelPlayerLife"), 0.3f);
    // The copy took the value 1 when it was made and keeps it, so a later change to the shared
    // material does not reach it.
    EXPECT_EQ(a->drawnMaterial()->GetFloat("_GlobelPlayerLife"), 1.0f);

    // A new shared material drops the copy.
    auto other = Load(kSkin);
    a->sharedMaterial = other;
    // The renderer no longer holds the copy behind mine, so that pointer is not used from here on.
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(a->drawnMaterial(), other.get());

    // No material at all: white, and material() copies the default without changing it.
    GameObject* plain = world.CreateObject("Box");
    auto* c = plain->AddComponent<MeshRenderer>();
    EXPECT_EQ(c->drawnMaterial()->color(), Color::White());
    // The colour goes to a fresh copy. Writing to the default itself would turn each renderer
    // without a material green.
    c->material()->SetColor(Color::Green());
    EXPECT_EQ(Material::Default()->color(), Color::White());
}

TEST(Shader, GlobalValuesOfEveryKindWithDefaultsWhenUnset) {
    // Values left by an earlier test in the same process would spoil the checks for unset names
    // that follow.
    Shader::ClearGlobals();
    EXPECT_EQ(Shader::GetGlobalFloat("_Wet"), 0.0f);
    EXPECT_EQ(Shader::GetGlobalMatrix("_GlobalShadowMatrix"), Mat4::Identity());
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalShadowMapTexture"), nullptr);

    // Any matrix other than the identity will do, since the identity is what an unset name
    // returns.
    Mat4 vp = Mat4::Perspective(60, 1, 1, 50) * Mat4::Translate({0, -10, 0});
    auto map = std::make_shared<RenderTexture>(1024, 1024, 0, RenderTextureFormat::Depth);
    Shader::SetGlobalMatrix("_GlobalShadowMatrix", vp);
    Shader::SetGlobalTexture("_GlobalShadowMapTexture", map);
    Shader::SetGlobalFloat("_Wet", 0.5f);
    Shader::SetGlobalVector("_Wind", {1, 0, 0, 2});
    Shader::SetGlobalColor("_Tint", Color::Red());
    Shader::SetGlobalFloat("_Wet", 0.25f);
    EXPECT_EQ(Shader::GetGlobalMatrix("_GlobalShadowMatrix"), vp);
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalShadowMapTexture"), map);
    EXPECT_EQ(Shader::GetGlobalFloat("_Wet"), 0.25f) << "the last write wins";
    EXPECT_EQ(Shader::GetGlobalVector("_Wind"), Vec4(1, 0, 0, 2));
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color::Red());
    EXPECT_EQ(Shader::globals().matrices.size(), 1u);
    Shader::ClearGlobals();
    // The local pointer still keeps the texture alive, so null here means that the entry was
    // removed, not that the texture had expired.
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalShadowMapTexture"), nullptr);
}
