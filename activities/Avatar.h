// The child's avatar as the speaking activities draw it: body, head and accessory of the
// identification's pictures, shrunk by a factor, dressed by the child's bytes.
#pragma once

#include "content/ChildProfile.h"
#include "display/Image.h"
#include "platform/mfc/Rect.h"

// Where a world puts the pieces: a shift of the base point, and the head's and the
// accessory's offsets before scaling.
struct AvatarOffsets {
    CPoint base, head, accessory;
};

// Loads the child's body ("Body1".."Body6"; a byte outside them shows the first), the head
// cut into 'heads' frames and the accessory into 6, each shrunk by the scale from its own
// screen rectangle.
void LoadAvatarPictures(const CChildProfile& child, int heads, float scale, CImage& body, CImage& head,
                        CImage& accessory);

// Draws the three pieces into the current target, the head and accessory in the child's
// frames.
void DrawAvatarPictures(const CChildProfile& child, CImage& body, CImage& head, CImage& accessory, CPoint at,
                        const AvatarOffsets& offsets, float scale);
