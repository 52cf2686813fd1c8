// CIdentification: where the child says who it is. A name field, an avatar of three
// layers (body under head under accessory), a scroll button through the children known
// from their progress files, three buttons that dress the avatar, and the check button
// that hands the identity to the progress object and goes to the world's home screen.
// A known child is chosen by scrolling to it; a new child types its name and dresses
// its avatar.
#pragma once

#include <vector>

#include "app/Screen.h"
#include "content/ChildProfile.h"
#include "display/AnimationButton.h"
#include "display/EditButton.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "platform/mfc/Array.h"

class CIdentification : public CScreen {
    DECLARE_DYNAMIC(CIdentification)
public:
    // Bodies, accessories and the name shown for a new child.
    static const int kBodyCount = 6;
    static const int kAccessoryCount = 6;
    static const char* const kPlaceholder;

    CIdentification(CScreen* parent, int kind, CString name);
    ~CIdentification() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void Show() override;
    void Hide() override;
    void DrawSpecific() override;

    void SetCurrentChild(CChildProfile child);
    void ShowNextChild();
    void StartHome();

    // The name field takes the keyboard; the framework's shortcuts do not run here.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

    // A name is accepted when it holds a letter a-z or A-Z and is not the placeholder.
    static bool IsAcceptableName(const CString& name);
    // The head's frame count at the course level.
    static int GetHeadCount(int level);

    // What tests look at.
    const CChildProfile& GetShownChild() const { return m_child; }
    int GetIndex() const { return m_index; }
    bool IsTyping() const { return m_typing; }
    int GetChildCount() const { return int(m_children.GetSize()); }
    CEditButton& GetNameField() { return m_nameField; }
    CImageButton& GetScrollButton() { return m_scrollButton; }
    CImageButton& GetBodyButton() { return m_bodyButton; }
    CImageButton& GetHeadButton() { return m_headButton; }
    CImageButton& GetAccessoryButton() { return m_accessoryButton; }
    CAnimationButton& GetCheckButton() { return m_checkButton; }
    CImage& GetHeadImage() { return m_headImage; }
    CImage& GetAccessoryImage() { return m_accessoryImage; }
    // Null where that body could not be loaded.
    CImage* GetBodyImage(int body) const;

private:
    enum AvatarPart { kBody, kHead, kAccessory };
    // One of the three avatar buttons was clicked.
    void ChangeAvatar(AvatarPart part);
    // The body shown for the child's byte: body 0 for a value no picture has.
    int ShownBody() const;
    int ShownHead() const;
    int ShownAccessory() const;
    void DrawAvatar();
    void ShowNewChildSlot();

    CEditButton m_nameField;
    CAnimationButton m_checkButton;
    CImageButton m_bodyButton;
    CImageButton m_accessoryButton;
    CImageButton m_headButton;
    CImageButton m_scrollButton;
    CImage m_accessoryImage;
    CImage m_headImage;
    // Six slots, one per body; a body that could not be loaded is null.
    std::vector<CImage*> m_bodyImages;
    std::vector<CString> m_bodyNames;
    CChildProfile m_child;
    int m_index;
    CArray<CChildProfile, CChildProfile&> m_children;
    bool m_typing;
};
