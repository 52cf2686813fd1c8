#include "games/Jigsaw/Jigsaw.h"

#include <ctime>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "display/Medium.h"
#include "games/Jigsaw/JigsawLayout.h"
#include "img/AnyDecoder.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"
#include "platform/win/Crt.h"

IMPLEMENT_DYNAMIC(CJigsaw, CGameScreen)

CJigsaw::CJigsaw(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_picture(FALSE),
      m_bDropBoxOpen(FALSE),
      m_nPieceCount(6),
      m_nSlotCount(0),
      m_nPlacedCount(0),
      m_nSelectedSlot(-1),
      m_nSelectedHole(-1),
      m_nMovesSinceAnimation(0),
      m_nLook(GetCourseLevel()),
      m_bIntroduced(FALSE)
{
    srand(unsigned(time(nullptr)));
    m_nSlotCount = m_nLook == 2 ? 3 : m_nLook == 3 ? 4 : 0;
    m_nGameTime = 1;
    m_bBusy = TRUE;
    m_bAlarmWhileStarting = TRUE;
}

CJigsaw::~CJigsaw()
{
    StopAll(TRUE);
    if (m_pJokeAnimation)
        RemoveAnimation(m_pJokeAnimation.get());
    for (auto& animation : m_cityAnimations)
        RemoveAnimation(animation.get());
}

void CJigsaw::OnChar(UINT, UINT, UINT)
{
}

BOOL CJigsaw::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    m_pieceBag.Clear();
    m_pieceNames.clear();
    m_pieceRects.clear();
    m_shapes.clear();
    for (const JigsawPieceEntry& entry : ReadJigsawPieces(ini, GetPlaceName(g_currentPlace))) {
        // The shape's alpha cuts the piece, so it must have one. Kept, never drawn: every
        // round fits it anew from the file's pixels without opening the file again.
        auto shape = std::make_unique<CImage>();
        if (!shape->Load(GetScreenPath("_Image", entry.name), 0, 0, 2, false, 1, 1, 1) || shape->GetBitDepth() != 32)
            continue;
        const CSize size = shape->GetSize(false);
        m_pieceBag.Add(int(m_pieceNames.size()));
        m_pieceNames.push_back(entry.name);
        m_pieceRects.push_back(CRect(entry.x, entry.y, entry.x + size.cx, entry.y + size.cy));
        m_shapes.push_back(std::move(shape));
    }
    return TRUE;
}

BOOL CJigsaw::ReadPlacePicture()
{
    const CString place = GetPlaceName(g_currentPlace);
    const CString file = place == "desert" ? CString("PuzzleDesert") : place + "Game";
    const CString path =
        CMedium::MakeHardDiskPath(GetDataPath(AREA_WORLD, place, "_Image") + "\\" + file + ".png");
    try {
        CFile input;
        if (!input.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        FileInputStream stream(&input);
        ImgBitmap decoded(FALSE);
        AnyDecoder().ReadAny(&decoded, &stream, nullptr);
        // Kept at 32 bits: the pieces cut from it carry their shape's alpha.
        m_picture.Create(decoded.GetWidth(), decoded.GetHeight(), 32);
        const POINT origin{0, 0};
        const RECT whole{0, 0, decoded.GetWidth(), decoded.GetHeight()};
        m_picture.Blit(&origin, &decoded, &whole);
        m_picture.SetFourthByte(255);
    } catch (const Img::Exception&) {
        return FALSE;
    }
    return m_picture.GetWidth() > 0 && m_picture.GetHeight() > 0 ? TRUE : FALSE;
}

void CJigsaw::LoadCityScenery()
{
    const JigsawCityScenery& city = kJigsawCity;
    m_pRobberPicture2 = std::make_unique<CImage>();
    if (!m_pRobberPicture2->Load(GetScreenPath("_Image", "Robber2"), city.robber2.x, city.robber2.y, 2, true, 1, 1, 1))
        m_pRobberPicture2.reset();
    const char* const scripts[2] = {"1-6,5(6),6-1", "1-6,3?4(5,6),6-1"};
    for (int i = 0; i < 2; ++i) {
        CString name;
        name.Format("Anim%d", i + 1);
        auto animation = std::make_unique<CAnimation>();
        animation->Load(GetScreenPath("_Image", name), city.animations[i].x, city.animations[i].y, 6, 1, 5, 2);
        animation->SetScript(scripts[i]);
        AddAnimation(animation.get());
        m_cityAnimations.push_back(std::move(animation));
    }
}

BOOL CJigsaw::Load()
{
    ReadDescription();
    // The layout has columns for the City's and the World's LEVEL only; Home has no record.
    if (GetCurrentWorld() == 1 || (m_nLook != 2 && m_nLook != 3))
        return FALSE;
    const JigsawLayout& layout = JigsawLayoutFor(m_nLook);
    LoadListenImage(layout.listenAt.x, layout.listenAt.y);
    CRect listen(layout.listenAt, layout.listenSize);
    CMedium::ScaleRect(&listen);
    m_listenImage.FitToRect(listen);
    m_robotButton.CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", layout.robot,
                                   NextButtonId(), 3, 0);
    m_playArea = layout.playArea;
    if (!ReadPlacePicture())
        return FALSE;

    m_slotRects.clear();
    for (int s = 0; s < 3; ++s)
        m_slotRects.push_back(CRect(layout.slots[s], layout.slotSize));
    if (GetCurrentWorld() == 3)
        m_slotRects.push_back(CRect(kJigsawFourthSlot, layout.slotSize));
    // Every slot the game deals into needs its rectangle.
    while (int(m_slotRects.size()) < m_nSlotCount)
        m_slotRects.push_back(m_slotRects.back());

    if (GetCurrentWorld() == 2) {
        LoadCityScenery();
        for (int s = 0; s < 3; ++s) {
            CString name;
            name.Format("Shadow%d", s + 1);
            auto shadow = std::make_unique<CImage>();
            if (!shadow->Load(GetScreenPath("_Image", name), kJigsawCity.shadows[s].x, kJigsawCity.shadows[s].y, 2,
                              true, 1, 1, 1))
                return FALSE;
            m_shadows.push_back(std::move(shadow));
        }
    }

    UpdateSubLevel();
    if (!BuildRound())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

CString CJigsaw::GetRoundWord(int r) const
{
    if (r < 0 || r >= int(m_roundPieces.size()))
        return "";
    return JigsawPieceWord(m_pieceNames[size_t(m_roundPieces[size_t(r)])]);
}
