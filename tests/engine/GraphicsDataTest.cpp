// Sprites, materials, render targets and meshes.
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Color32;

TEST(Sprite, CoversARectOfItsTexture) {
    auto texture = std::make_shared<engine::Texture2D>(128, 64);
    auto whole = engine::Sprite::Create(texture, {0, 0}, 128);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect(), (engine::Rect{0, 0, 128, 64}));
    EXPECT_EQ(whole->pivot(), glm::vec2(0, 0));
    // Size is the rect divided by the pixels per unit: 128/128 = 1 and 64/128 = 0.5.
    EXPECT_EQ(whole->size(), glm::vec2(1, 0.5f));
    EXPECT_EQ(whole->texture(), texture);

    // This rect ends exactly at the texture's edges, 64 + 64 = 128 and 32 + 32 = 64. The next one
    // ends at 65 + 64 = 129, one pixel outside, and is refused.
    EXPECT_TRUE(engine::Sprite::Create(texture, engine::Rect{64, 32, 64, 32}));
    EXPECT_FALSE(engine::Sprite::Create(texture, engine::Rect{65, 0, 64, 64}));
    EXPECT_FALSE(engine::Sprite::Create(nullptr));
    // Zero pixels per unit would leave the size without a value, so no sprite is made.
    EXPECT_FALSE(engine::Sprite::Create(texture, {0.5f, 0.5f}, 0));
}

TEST(Material, CopiesOwnTheirValuesAndShareTextures) {
    engine::Material original("Background");
    auto texture = std::make_shared<engine::Texture2D>(128, 1);
    original.SetTexture("_GradientTexA", texture);
    original.SetFloat("_Lerp", 0.25f);
    original.SetColor("_GlowCol", Color(1, 0, 0, 1));

    engine::Material copy = original;
    copy.SetFloat("_Lerp", 1);
    copy.SetColor("_GlowCol", Color(0, 1, 0, 1));
    EXPECT_EQ(original.GetFloat("_Lerp"), 0.25f);
    EXPECT_EQ(original.GetColor("_GlowCol"), Color(1, 0, 0, 1));
    // Compares the pointers: the copy refers to the same texture object, not to one with equal
    // pixels.
    EXPECT_EQ(copy.GetTexture("_GradientTexA"), texture);
    EXPECT_EQ(copy.shader, "Background");

    EXPECT_FALSE(copy.HasFloat("_Shadow"));
    // A property that was not set reads as 0 for a float and as white for a colour, so callers
    // that must tell the difference have to use the Has methods.
    EXPECT_EQ(copy.GetFloat("_Shadow"), 0);
    EXPECT_EQ(copy.GetColor("_ColorifyColor"), Color::white());
    EXPECT_FALSE(copy.main_texture());
    copy.set_main_texture(texture);
    EXPECT_TRUE(copy.HasTexture("_MainTex"));
}

TEST(RenderTexture, ClearBlitAndReadBack) {
    // A 2 x 2 source scaled to 4 x 4 with bilinear sampling, then read back.
    auto source = engine::Texture2D(2, 2);
    // Without clamping, samples near the border could blend with the opposite edge.
    source.wrap_mode = engine::TextureWrapMode::Clamp;
    // Red grows with x and green with y, so each channel shows the blend along one axis.
    source.SetPixel32(0, 0, {0, 0, 0, 255});
    source.SetPixel32(1, 0, {255, 0, 0, 255});
    source.SetPixel32(0, 1, {0, 255, 0, 255});
    source.SetPixel32(1, 1, {255, 255, 0, 255});

    engine::RenderTexture target(4, 4);
    target.Clear(Color::white());
    EXPECT_EQ(target.last_clear_color(), Color::white());
    EXPECT_EQ(target.GetPixel32(3, 3), (Color32{255, 255, 255, 255}));
    target.Blit(source);
    // Target pixel 0 samples u = 0.125: clamped to the first source pixel.
    // Target pixel 1 samples u = 0.375: a quarter of the way to the second.
    EXPECT_EQ(target.GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    // 0.375 * 2 - 0.5 = 0.25 between the pixel centres, and 255 * 0.25 = 63.75 rounds to 64. Row 2
    // below lies at 0.75, and 191.25 rounds to 191.
    EXPECT_EQ(target.GetPixel32(1, 0), (Color32{64, 0, 0, 255}));
    EXPECT_EQ(target.GetPixel32(3, 3), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(target.GetPixel32(0, 2), (Color32{0, 191, 0, 255}));

    engine::Texture2D read(4, 4);
    EXPECT_FALSE(read.ReadPixels(0, 0, 4, 4));  // nothing active
    engine::RenderTexture::SetActive(&target);
    ASSERT_TRUE(read.ReadPixels(0, 0, 4, 4));
    EXPECT_FALSE(read.ReadPixels(1, 0, 4, 4));  // outside the target
    // The active target is shared state and this one is a local, so it is unset before it goes out
    // of scope.
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(read.GetPixels32(), target.pixels());
}

TEST(Mesh, NormalsFollowWindingAndValidation) {
    // One floor cell as the simulator builds it: (1, 3, 2) and (1, 4, 3).
    engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The winding decides the normal's side. For (0, 2, 1) the cross product of the edges (1, 0,
    // 1) and (1, 0, 0) is (0, 1, 0), so the floor faces up.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(mesh.Validate());
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 4u);
    for (const auto& n : mesh.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));

    // Seven indices do not make whole triangles. Two more make nine, which leaves the index out of
    // range as the fault.
    mesh.triangles.push_back(4);
    EXPECT_FALSE(mesh.Validate());
    mesh.triangles.insert(mesh.triangles.end(), {0, 1});
    EXPECT_FALSE(mesh.Validate());  // index 4 of 4 vertices
    mesh.triangles.resize(6);
    // With the triangles good again, the mesh now fails because three uv entries face four
    // vertices.
    mesh.uv.pop_back();
    EXPECT_FALSE(mesh.Validate());
}

}  // namespace
