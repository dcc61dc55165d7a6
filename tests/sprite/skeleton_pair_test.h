// A test with the fixture skeleton loaded as sprite 0 (its page a solid
// 64 x 32 image of `pageByte`) and two posable instances of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/header_flags.h"
#include "skeleton_block_writer.h"
#include "skeleton_fixture.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_support.h"

class SkeletonPairTest : public SpriteFileTest {
protected:
    explicit SkeletonPairTest(uint8_t pageByte = 0x80) : pageByte_(pageByte) {}
    // Loads the sprite; the caller asserts on sprite_ afterwards.
    void LoadSkeletonPair()
    {
        kvtool::SpriteSpec s = NamedSprite("spr_hero");
        kvtool::SkeletonPageSpec page;
        page.width = 64;
        page.height = 32;
        page.image.assign(size_t(64) * 32 * 4, pageByte_);
        kvtool::SetSkeletonBlock(s, kSkeletonJson, kSkeletonAtlas, {page}, 2);
        std::string out;
        ASSERT_TRUE(LoadSprites({s}, true, &out)) << out;
        GameVersion2Flag = false;
        sprite_ = Sprite_Lookup(0);
        ASSERT_TRUE(sprite_ && sprite_->skeleton && sprite_->skeleton->IsValid());
        a_ = std::make_unique<CSkeletonInstance>(sprite_);
        b_ = std::make_unique<CSkeletonInstance>(sprite_);
    }
    void TearDown() override
    {
        a_.reset();
        b_.reset();
        SpriteFileTest::TearDown();
    }

    CSprite* sprite_ = nullptr;
    std::unique_ptr<CSkeletonInstance> a_, b_;

private:
    uint8_t pageByte_;
};
