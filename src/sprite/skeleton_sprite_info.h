// sprite_get_info's members for a skeleton sprite.
#pragma once

class CSkeletonSprite;
class QvObjectBase;

// "num_atlas", "atlas_textures", "premultiplied"; with skeleton data also
// "animation_names", "skin_names", "bones" and "slots".
void SkeletonSprite_AddInfoMembers(QvObjectBase* info, const CSkeletonSprite* skeleton);
