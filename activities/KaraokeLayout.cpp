// What the karaoke puts on the screen when it loads: the eleven buttons, the child's
// avatar in two sizes, and the pictures and gauge geometry of the current world.
#include "activities/Karaoke.h"

#include "activities/Avatar.h"

#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/History.h"
#include "display/ImageButton.h"
#include "display/Medium.h"

namespace {

const char* const kButtonNames[11] = {"BtnPlay",          "BtnRecord",         "BtnListen",     "BtnStop",
                                      "FrenchDef",        "BtnStudio",         "BtnStudioBackward",
                                      "BtnStudioForward", "BtnStudioPlay",     "BtnStudioRecord",
                                      "BtnStudioStop"};

struct BranchPlace {
    CPoint branch;
    CSize size;
    CPoint red, green, blue;
};
const BranchPlace kBranches[8] = {
    {{0, 471}, {207, 99}, {28, 533}, {93, 530}, {164, 510}},  {{5, 414}, {196, 91}, {102, 470}, {166, 448}, {40, 473}},
    {{23, 355}, {161, 87}, {152, 383}, {45, 402}, {97, 402}}, {{32, 303}, {141, 77}, {54, 345}, {98, 344}, {148, 326}},
    {{43, 261}, {124, 61}, {100, 296}, {147, 277}, {61, 298}}, {{52, 201}, {102, 67}, {136, 214}, {67, 232}, {100, 230}},
    {{61, 157}, {87, 51}, {73, 181}, {104, 179}, {132, 168}},  {{67, 117}, {72, 41}, {97, 135}, {126, 124}, {75, 137}},
};

CString Common(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Image", name);
}

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

// Black transparent, background kept, frames stacked, position scaled.
void LoadPicture(CImage& picture, CString path, int x, int y, int frames = 1, int framesPerRow = 1)
{
    picture.Load(path, x, y, 2, true, frames, framesPerRow, 1);
}

void LoadFitted(CImage& picture, CString path, CRect design)
{
    LoadPicture(picture, path, design.left, design.top);
    picture.FitToRect(Scaled(design));
}

}  // namespace

void CKaraoke::LoadAvatar()
{
    const int world = GetCurrentWorld();
    static const CPoint kAvatar[3] = {{128, 330}, {105, 326}, {113, 577}};
    static const CPoint kAvatarStudio[3] = {{444, 255}, {294, 187}, {238, 238}};
    static const float kScale[3] = {0.4f, 0.5f, 0.25f};
    static const float kStudioScale[3] = {0.1f, 0.4f, 0.2f};
    const int w = world >= 1 && world <= 3 ? world - 1 : 0;
    m_ptAvatar = kAvatar[w];
    m_ptAvatarStudio = kAvatarStudio[w];
    m_child = g_history.GetChild();
    m_astrBodyNames.RemoveAll();
    for (int n = 1; n <= 6; ++n) {
        CString body;
        body.Format("Body%d", n);
        m_astrBodyNames.Add(body);
    }
    const int heads = w == 2 ? 8 : 5;
    m_fAvatarScale = kScale[w];
    m_fAvatarStudioScale = kStudioScale[w];
    LoadAvatarPictures(m_child, heads, m_fAvatarScale, m_imgBody, m_imgHead, m_imgAccessory);
    LoadAvatarPictures(m_child, heads, m_fAvatarStudioScale, m_imgBodyStudio, m_imgHeadStudio, m_imgAccessoryStudio);
}

void CKaraoke::CreateButtons()
{
    CImageButton** members[11] = {&m_pBtnPlay,          &m_pBtnRecord,        &m_pBtnListen,
                                  &m_pBtnStop,          &m_pBtnFrench,        &m_pBtnStudio,
                                  &m_pBtnStudioBackward, &m_pBtnStudioForward, &m_pBtnStudioPlay,
                                  &m_pBtnStudioRecord,  &m_pBtnStudioStop};
    const CString directory = GetScreenPath("##", "");
    for (int i = 0; i < 11; ++i) {
        short frames = 4;
        if (i == 6 || i == 7 || (i >= 8 && GetCurrentWorld() == 3))
            frames = 3;
        ++m_lastButtonId;
        CImageButton* button = new CImageButton();
        button->Create(this, directory, kButtonNames[i], m_aptButton[i].x, m_aptButton[i].y, WORD(m_lastButtonId),
                       frames, 0, 0);
        *members[i] = button;
    }
    for (CImageButton* shown : {m_pBtnPlay, m_pBtnRecord, m_pBtnListen, m_pBtnStop, m_pBtnStudio})
        shown->Activate();
}

void CKaraoke::LoadSongAndPictures()
{
    ReadSong(GetScreenPath("##", ""), m_strPlace, GetLocation());
    LoadFilteredWave();

    const int world = GetCurrentWorld();
    static const CRect kResult[3] = {{841, 359, 949, 466}, {751, 367, 828, 454}, {256, 407, 346, 497}};
    const CRect result = kResult[world >= 1 && world <= 3 ? world - 1 : 0];
    LoadPicture(m_listenImage, Common("Pero4Tete"), result.left, result.top, 4);
    m_rcResultPicture = Scaled(result);
    m_listenImage.FitToRect(m_rcResultPicture);

    LoadWorldPictures();

    LoadPicture(m_imgPlacePicture, GetScreenPath("_Image", m_strPlace + "kara"), m_rcFrameDesign.left,
                m_rcFrameDesign.top);
    m_imgPlacePicture.FitToRect(m_rcFrame);
}

void CKaraoke::LoadWorldPictures()
{
    auto own = [this](const char* name) { return GetScreenPath("_Image", name); };
    switch (GetCurrentWorld()) {
    case 2:
        LoadPicture(m_imgMicro1, own("Micro1"), 146, 568);
        LoadPicture(m_imgMicroGP, own("MicroGP"), 137, 490);
        LoadPicture(m_imgJoconde, own("Joconde"), 71, 556);
        LoadPicture(m_imgStudioBackground, own("Bgrstudio"), 260, 4);
        LoadPicture(m_imgFrameKid, own("FrameKid"), 79, 314);
        LoadFitted(m_imgMushroom, own("Mushroom"), CRect(279, 29, 396, 180));
        LoadPicture(m_imgCloun, Common("Cloun"), 891, 441, 6, 6);
        LoadPicture(m_imgCloun1, Common("Cloun1"), 891, 428, 6, 6);
        LoadPicture(m_imgNeck, Common("Neck"), 925, 407);
        LoadPicture(m_imgNeupap, Common("Neupap"), 904, 375, 5, 5);
        for (int i = 0; i < 8; ++i) {
            m_aptCloun[i] = CPoint(891, 438 - 20 * i);
            m_aptCloun1[i] = CPoint(891, 441 - 20 * i);
        }
        for (int i = 0; i <= 6; ++i)
            m_aptNeck[7 - i] = CPoint(925, 407 + 20 * i);
        break;
    case 3:
        LoadPicture(m_imgBallRed, Common("boule_rouge"), 0, 0);
        LoadPicture(m_imgBallGreen, Common("boule_verte"), 0, 0);
        LoadPicture(m_imgBallBlue, Common("boule_bleue"), 0, 0);
        LoadPicture(m_imgBird, Common("BirdAni"), 51, 4, 6, 6);
        LoadPicture(m_imgBirdNoel, Common("BirdAniNoel"), 51, 4, 6, 6);
        LoadPicture(m_imgSquirrel, Common("SquirrelAni"), 5, 61, 14, 14);
        for (int i = 0; i < 8; ++i) {
            const BranchPlace& b = kBranches[i];
            m_aptBranch[i] = b.branch;
            m_aptBallRed[i] = b.red;
            m_aptBallGreen[i] = b.green;
            m_aptBallBlue[i] = b.blue;
            LoadFitted(m_aimgBranch[i], Common("Branch"), CRect(b.branch, b.size));
        }
        for (int i = 0; i < 8; ++i)
            LoadFitted(m_aimgBranchNoel[i], Common("BranchNoel"), CRect(kBranches[i].branch, kBranches[i].size));
        LoadPicture(m_imgStudioBackground, own("BgrStudio"), 226, 57);
        m_ptCursor = CPoint(226, 518);
        LoadPicture(m_imgCursor, own("Curseur"), m_ptCursor.x, m_ptCursor.y);
        LoadPicture(m_imgRobinPlay, own("RougeGorgePlay"), 9, 566);
        LoadPicture(m_imgRobinRecord, own("RougeGorgeRecord"), 9, 566);
        LoadPicture(m_imgRobinMix, own("RougeGorgeRemix"), 0, 566);
        LoadFitted(m_imgRobinPlayStudio, own("RougeGorgePlayStudio"), CRect(246, 95, 340, 220));
        m_rcGauge = Scaled(CRect(0, 0, 210, 600));
        break;
    default:
        LoadPicture(m_imgTeddyMicro, own("TeddyMicro"), 128, 383);
        m_imgMicRecord.Load(own("MicRecord"), 0, 361, 0, true, 1, 1, 1);
        LoadPicture(m_imgMicrophone, own("Microphone"), 157, 446);
        LoadPicture(m_imgStudioBackground, own("MusicSheet"), 432, 44);
        m_imgJauge.Load(own("Jauge"), 0, 361, 0, true, 1, 1, 1);
        m_ptJaugeBody = CPoint(101, 617);
        LoadPicture(m_imgJaugeBody, Common("JaugeBody"), m_ptJaugeBody.x, m_ptJaugeBody.y);
        LoadPicture(m_imgJaugeFace, Common("JaugeFace"), 124, 537, 6, 6);
        LoadPicture(m_imgJaugeFace1, Common("JaugeFace1"), 124, 537, 6, 6);
        m_rcGauge = Scaled(CRect(0, 280, 394, 768));
        break;
    }
}
