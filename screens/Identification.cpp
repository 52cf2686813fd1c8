#include "screens/Identification.h"

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "media/SoundChannels.h"
#include "platform/win/Crt.h"

IMPLEMENT_DYNAMIC(CIdentification, CScreen)

const char* const CIdentification::kPlaceholder = "- - -";

namespace {

// Where everything stands, per level; design units.
struct IdentificationLayout {
    POINT name;
    POINT scroll;
    POINT accessoryButton;
    POINT bodyButton;
    POINT headButton;
    POINT check;
    POINT avatar;
    POINT head;
    POINT accessory;
};

const IdentificationLayout kLayouts[3] = {
    {{32, 23}, {429, 29}, {179, 159}, {179, 418}, {179, 288}, {199, 550}, {431, 9}, {573, 165}, {608, 233}},
    {{517, 106}, {941, 119}, {802, 230}, {802, 393}, {611, 314}, {686, 480}, {252, 387}, {328, 410}, {306, 387}},
    {{14, 109}, {442, 101}, {218, 376}, {77, 280}, {232, 226}, {154, 505}, {335, 257}, {455, 219}, {448, 442}},
};

const IdentificationLayout& LayoutOfLevel(int level)
{
    return kLayouts[level >= 1 && level <= 3 ? level - 1 : 0];
}

// Between the name field's frame and its letters, design units.
const int kNameMarginX = 20;
const int kNameMarginY = 8;

const BYTE kEscape = 27;

}  // namespace

CIdentification::CIdentification(CScreen* parent, int kind, CString name)
    : CScreen(parent, kind, name, ""), m_index(0), m_typing(false)
{
}

CIdentification::~CIdentification()
{
    RemoveAnimation(m_checkButton.GetAnimation());
    DeleteAll(m_bodyImages);
}

bool CIdentification::IsAcceptableName(const CString& name)
{
    if (name == kPlaceholder)
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char c = name[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    }
    return false;
}

int CIdentification::GetHeadCount(int level)
{
    return level == 3 ? 8 : 5;
}

CImage* CIdentification::GetBodyImage(int body) const
{
    return body >= 0 && body < int(m_bodyImages.size()) ? m_bodyImages[size_t(body)] : nullptr;
}

BOOL CIdentification::Load()
{
    const int level = GetCurrentWorld();
    const IdentificationLayout& layout = LayoutOfLevel(level);
    if (level == 1)
        SetMusic(GetDataPath(AREA_WORLD, "_Music", "Home"));

    const CString folder = GetScreenPath("##", "");
    m_nameField.Create(this, folder, "BtnName", layout.name.x, layout.name.y, WORD(++m_lastButtonId), 1, 0,
                       kNameMarginX, kNameMarginY);
    m_scrollButton.Create(this, folder, "BtnScroll", layout.scroll.x, layout.scroll.y, WORD(++m_lastButtonId), 3, 0,
                          0);
    m_accessoryButton.Create(this, folder, "BtnAccessory", layout.accessoryButton.x, layout.accessoryButton.y,
                             WORD(++m_lastButtonId), 3, 0, 0);
    m_accessoryButton.EnableClickSound(FALSE);
    m_bodyButton.Create(this, folder, "BtnBody", layout.bodyButton.x, layout.bodyButton.y, WORD(++m_lastButtonId), 3, 0,
                        0);
    m_bodyButton.EnableClickSound(FALSE);
    m_checkButton.Create(this, folder, "BtnCheck", layout.check.x, layout.check.y, GetCurrentWorld() == 3 ? 3 : 6, 1,
                         5, WORD(++m_lastButtonId), 2, 0, nullptr);
    m_checkButton.SetScript("*(2, 2(1)),P");
    m_checkButton.SetHoverSound(GetScreenPath("_Sound", "BtnCheck"), FALSE);
    AddAnimation(m_checkButton.GetAnimation());
    m_checkButton.EnableClickSound(FALSE);
    m_headButton.Create(this, folder, "BtnHead", layout.headButton.x, layout.headButton.y, WORD(++m_lastButtonId), 3, 0,
                        0);
    m_headButton.EnableClickSound(FALSE);

    m_nameField.Activate();
    m_scrollButton.Activate();
    m_accessoryButton.Activate();
    m_bodyButton.Activate();
    m_checkButton.Activate();
    m_headButton.Activate();

    if (!m_headImage.Load(GetScreenPath("_Image", "Head"), layout.head.x, layout.head.y, 2, true,
                          GetHeadCount(level), 1, 1))
        return FALSE;
    if (!m_accessoryImage.Load(GetScreenPath("_Image", "Accessory"), layout.accessory.x, layout.accessory.y, 2, true,
                               kAccessoryCount, 1, 1))
        return FALSE;

    m_bodyNames.clear();
    DeleteAll(m_bodyImages);
    for (int n = 1; n <= kBodyCount; ++n) {
        CString body;
        body.Format("%s%d", "Body", n);
        m_bodyNames.push_back(body);
        CImage* picture = new CImage();
        // Every body keeps its slot, so that the body number always names its picture.
        if (!picture->Load(GetScreenPath("_Image", body), layout.avatar.x, layout.avatar.y, 2, true, 1, 1, 1)) {
            delete picture;
            picture = nullptr;
        }
        m_bodyImages.push_back(picture);
    }

    m_index = 0;
    if (!g_history.ListChildren(m_children))
        m_child = CChildProfile(kPlaceholder, 0, 0, 0);
    else
        SetCurrentChild(m_children[0]);
    return TRUE;
}

BOOL CIdentification::UnloadSpecific()
{
    DeleteAll(m_bodyImages);
    m_children.RemoveAll();
    return TRUE;
}

void CIdentification::Show()
{
    CScreen::Show();
}

void CIdentification::Hide()
{
    CScreen::Hide();
}

int CIdentification::ShownBody() const
{
    // The bytes come from a progress file: a body no picture has shows the first.
    return m_child.m_body < kBodyCount ? m_child.m_body : 0;
}

int CIdentification::ShownHead() const
{
    const int last = GetHeadCount(GetCurrentWorld()) - 1;
    return m_child.m_head > last ? last : m_child.m_head;
}

int CIdentification::ShownAccessory() const
{
    return m_child.m_accessory >= kAccessoryCount ? kAccessoryCount - 1 : m_child.m_accessory;
}

void CIdentification::DrawAvatar()
{
    if (CImage* body = GetBodyImage(ShownBody()))
        body->Draw(-1, -1, 0);
    m_headImage.Draw(-1, -1, ShownHead());
    m_accessoryImage.Draw(-1, -1, ShownAccessory());
}

void CIdentification::DrawSpecific()
{
    if (m_pBackground)
        m_pBackground->Draw(-1, -1, 0);
    m_nameField.SetText(m_child.m_name);
    m_nameField.DrawOffscreen();
    m_scrollButton.DrawOffscreen();
    m_accessoryButton.DrawOffscreen();
    m_bodyButton.DrawOffscreen();
    m_checkButton.Draw();
    m_headButton.DrawOffscreen();

    m_accessoryImage.ForgetBackground();
    m_headImage.ForgetBackground();
    if (CImage* body = GetBodyImage(ShownBody()))
        body->ForgetBackground();
    DrawAvatar();
}

BOOL CIdentification::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK) {
        const WORD id = LOWORD(lParam);
        if (id == m_checkButton.GetId()) {
            // The navigator deletes this screen: nothing of it is used afterwards.
            StartHome();
            return TRUE;
        }
        if (id == m_scrollButton.GetId()) {
            ShowNextChild();
            CDirectDraw::SelectBackBuffer();
            DrawSpecific();
            CDirectDraw::SelectPrimary();
            CDirectDraw::UpdateScreenRect(nullptr);
            return TRUE;
        }
        if (id == m_accessoryButton.GetId()) {
            ChangeAvatar(kAccessory);
            return TRUE;
        }
        if (id == m_headButton.GetId()) {
            ChangeAvatar(kHead);
            return TRUE;
        }
        if (id == m_bodyButton.GetId()) {
            ChangeAvatar(kBody);
            return TRUE;
        }
    }
    return CScreen::OnCommand(wParam, lParam);
}

void CIdentification::ChangeAvatar(AvatarPart part)
{
    if (!m_typing) {
        // A known child's avatar is part of who it is.
        PlaySoundEffect(GetScreenPath("_Sound", "ClickBad"), FALSE, 1);
        return;
    }
    PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "BtnClick"), FALSE, 1);

    CDirectDraw::SelectBackBuffer();
    CImage* oldBody = GetBodyImage(ShownBody());
    m_accessoryImage.RestoreBackground();
    m_headImage.RestoreBackground();
    if (oldBody)
        oldBody->RestoreBackground();
    m_accessoryImage.ForgetBackground();
    m_headImage.ForgetBackground();
    if (oldBody)
        oldBody->ForgetBackground();

    CImage* newBody = oldBody;
    switch (part) {
    case kAccessory:
        m_child.m_accessory = BYTE((m_child.m_accessory + 1) % kAccessoryCount);
        break;
    case kHead:
        m_child.m_head = BYTE((m_child.m_head + 1) % GetHeadCount(GetCurrentWorld()));
        break;
    case kBody:
        m_child.m_body = BYTE((m_child.m_body + 1) % kBodyCount);
        newBody = GetBodyImage(ShownBody());
        if (newBody)
            newBody->ForgetBackground();
        break;
    }
    DrawAvatar();
    CDirectDraw::SelectPrimary();

    CRect shown = m_headImage.GetRect(true) | m_accessoryImage.GetRect(true);
    if (newBody)
        shown |= newBody->GetRect(true);
    if (oldBody)
        shown |= oldBody->GetRect(true);
    CDirectDraw::UpdateScreenRect(&shown);
}

void CIdentification::SetCurrentChild(CChildProfile child)
{
    m_child = child;
}

void CIdentification::ShowNewChildSlot()
{
    m_child = CChildProfile(kPlaceholder, 0, 0, 0);
    m_nameField.EnableInput(TRUE);
    m_typing = true;
}

void CIdentification::ShowNextChild()
{
    const int count = int(m_children.GetSize());
    if (count > 0)
        ++m_index;
    if (m_index == count) {
        ShowNewChildSlot();
        return;
    }
    m_nameField.EnableInput(FALSE);
    m_typing = false;
    if (m_index > count - 1)
        m_index = 0;
    SetCurrentChild(m_children[m_index]);
}

void CIdentification::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    CWnd::OnChar(character, repeatCount, flags);
    const bool placeholder = _stricmp(m_nameField.GetText(), kPlaceholder) == 0;
    if ((placeholder || !m_typing) && character != ' ' && character != kEscape) {
        // A child that types over a known child starts from that child's avatar.
        m_nameField.SetText("");
        m_child.m_name.Empty();
        m_nameField.EnableInput(TRUE);
        m_typing = true;
    }
    m_nameField.OnCharTyped(character, repeatCount, flags);
}

void CIdentification::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    CWnd::OnKeyDown(key, repeatCount, flags);
    m_nameField.OnNavigationKey(key, repeatCount, flags);
}

void CIdentification::StartHome()
{
    m_child.m_name = m_nameField.GetText();
    if (!IsAcceptableName(m_child.m_name)) {
        PlaySoundEffect(GetScreenPath("_Sound", "ClickBad"), FALSE, 1);
        return;
    }
    PlaySoundEffect(GetScreenPath("_Sound", "BtnCheck"), FALSE, 1);
    CCursor::Hide();
    g_history.SetChild(m_child);
    // A child without a file goes on with the records reset.
    g_history.Load();
    StopAll(1);
    m_checkButton.Deactivate();
    CCursor::LoadImageCursors();
    Hide();
    ReportMascotEvent(this, m_name, EVT_HELLO, 0, m_kind, -1);
    GoTo("home home");
}
