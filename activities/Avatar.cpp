#include "activities/Avatar.h"

#include "display/Medium.h"

namespace {

void Shrink(CImage& picture, float scale)
{
    CRect rect = picture.GetRect(true);
    rect.right = int(rect.right * scale);
    rect.bottom = int(rect.bottom * scale);
    picture.FitToRect(rect);
}

}  // namespace

void LoadAvatarPictures(const CChildProfile& child, int heads, float scale, CImage& body, CImage& head,
                        CImage& accessory)
{
    // A progress file may carry any byte: an unknown body shows the first one.
    CString bodyName;
    bodyName.Format("Body%d", child.m_body < 6 ? child.m_body + 1 : 1);
    const CString folder = CMedium::MakeHardDiskPath("\\Identification\\_Image\\");
    body.Load(folder + bodyName, 0, 0, 2, true, 1, 1, 1);
    head.Load(folder + "Head", 0, 0, 2, true, heads, 1, 1);
    accessory.Load(folder + "Accessory", 0, 0, 2, true, 6, 1, 1);
    for (CImage* picture : {&body, &head, &accessory})
        Shrink(*picture, scale);
}

void DrawAvatarPictures(const CChildProfile& child, CImage& body, CImage& head, CImage& accessory, CPoint at,
                        const AvatarOffsets& offsets, float scale)
{
    const CPoint base = at + offsets.base;
    body.Draw(base.x, base.y, 0);
    head.Draw(base.x + int(offsets.head.x * scale), base.y + int(offsets.head.y * scale), child.m_head);
    accessory.Draw(base.x + int(offsets.accessory.x * scale), base.y + int(offsets.accessory.y * scale),
                   child.m_accessory);
}
