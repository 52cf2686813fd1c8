#include "content/Mascot.h"

#include <algorithm>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/Trace.h"
#include "display/DirectDraw.h"
#include "display/ImageTransparentIndex.h"
#include "media/SoundChannels.h"
#include "platform/ui/Input.h"
#include "platform/win/Crt.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Profile.h"

namespace {

const DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kOffscreenFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
// SetColorKey's "the top-left pixel, as it stands".
const COLORREF kTopLeftColour = 0xFFFFFFFF;
const int kMaxMovements = 98;

// A one-shot timer on the tick counter: it runs from Start until its time is up.
class TickTimer {
public:
    void Start(DWORD duration)
    {
        if (m_running)
            return;
        m_start = GetTickCount();
        m_duration = duration;
        m_running = TRUE;
    }
    BOOL IsRunning()
    {
        if (m_running && DWORD(GetTickCount() - m_start) >= m_duration)
            m_running = FALSE;
        return m_running;
    }

private:
    BOOL m_running = FALSE;
    DWORD m_start = 0;
    DWORD m_duration = 0;
};

// Clips two rectangles that map onto each other, possibly at different sizes, to
// their surfaces' bounds: an edge of one moved onto its bound moves the same edge of the
// other by the overshoot at the other's scale. FALSE when nothing is left to copy.
bool ClipPair(CRect& a, const CSize& boundsA, CRect& b, const CSize& boundsB)
{
    if (a.IsRectEmpty() || b.IsRectEmpty())
        return false;
    const double rx = double(a.Width()) / double(b.Width());
    const double ry = double(a.Height()) / double(b.Height());
    if (a.left < 0) {
        b.left += int(-a.left / rx);
        a.left = 0;
    }
    if (a.top < 0) {
        b.top += int(-a.top / ry);
        a.top = 0;
    }
    if (a.right > boundsA.cx) {
        b.right -= int((a.right - boundsA.cx) / rx);
        a.right = boundsA.cx;
    }
    if (a.bottom > boundsA.cy) {
        b.bottom -= int((a.bottom - boundsA.cy) / ry);
        a.bottom = boundsA.cy;
    }
    if (b.left < 0) {
        a.left += int(-b.left * rx);
        b.left = 0;
    }
    if (b.top < 0) {
        a.top += int(-b.top * ry);
        b.top = 0;
    }
    if (b.right > boundsB.cx) {
        a.right -= int((b.right - boundsB.cx) * rx);
        b.right = boundsB.cx;
    }
    if (b.bottom > boundsB.cy) {
        a.bottom -= int((b.bottom - boundsB.cy) * ry);
        b.bottom = boundsB.cy;
    }
    return !a.IsRectEmpty() && !b.IsRectEmpty();
}

CSize SizeOf(CDirectDrawSurface* surface)
{
    return CSize(surface->GetWidth(), surface->GetHeight());
}

CRect MirroredAcross(const CRect& r, int width)
{
    return CRect(width - r.right, r.top, width - r.left, r.bottom);
}

bool EndsWithNoCase(const CString& text, const CString& end)
{
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()).CompareNoCase(end) == 0;
}

// The last component of a path, without its extension.
CString FileTitleOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The folder of a path, with its trailing separator.
CString FolderOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Left(slash + 1);
}

CString MascotFile(const char* kind, const CString& name)
{
    return CMedium::FindMediaFile(GetDataPath(AREA_MASCOT, kind, name));
}

}  // namespace

struct CMascot::Stage {
    int width = 0;
    int height = 0;
    CDirectDrawSurface* screen = nullptr;
    CDirectDrawSurface* back = nullptr;
    std::unique_ptr<CDirectDrawSurface> save;
    // The face at the screen's size, when fitting.
    std::unique_ptr<ImgBitmap> scaled;
    bool fitting = false;
    float sx = 1.0f;
    float sy = 1.0f;

    // A copy between the save surface and the screen or the back buffer, whose
    // rectangle is mirrored across the screen when the animation is.
    void Copy(CDirectDrawSurface* to, CRect toRect, CDirectDrawSurface* from, CRect fromRect, bool screenIsTarget,
              bool mirror)
    {
        if (!ClipPair(toRect, SizeOf(to), fromRect, SizeOf(from)))
            return;
        if (!mirror) {
            to->BltRetry(&toRect, from, &fromRect, DDBLT_WAIT);
            return;
        }
        if (screenIsTarget)
            toRect = MirroredAcross(toRect, width);
        else
            fromRect = MirroredAcross(fromRect, width);
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
        to->BltRetry(&toRect, from, &fromRect, DDBLT_WAIT | DDBLT_DDFX, &fx);
    }
};

CMascot::CMascot() : CMedium("")
{
    SetDefaults();
}

CMascot::~CMascot() = default;

void CMascot::SetDefaults()
{
    m_faceAnimationName.Empty();
    m_pauseFrame = -1;
    m_speakFrame = -1;
    m_descriptionName.Empty();
    m_faceOffset = CPoint(0, 0);
    m_interrupted = FALSE;
    m_pauseSpeech.Empty();
    m_position = CPoint(0, 0);
    m_bodyPosition = CPoint(0, 0);
    m_zoom = 100;
    m_fit = FALSE;
    m_handleFaceMovements = 0;
    m_handleBodyMovements = 0;
    m_mirror = FALSE;
    m_ready = TRUE;
}

void CMascot::Reset()
{
    m_face.reset();
    m_body.reset();
    m_frameSounds.clear();
    m_movements.clear();
    m_facePicture.Close();
    SetDefaults();
}

BOOL CMascot::StartIfReady()
{
    if (!m_ready)
        return FALSE;
    BeginAnimation();
    return TRUE;
}

BOOL CMascot::Play(CString scriptPath, int x, int y, BYTE fitToScreen, BYTE mirror)
{
    if (x != -1)
        m_position.x = x;
    if (y != -1)
        m_position.y = y;
    if (fitToScreen)
        m_fit = TRUE;
    if (!scriptPath.IsEmpty() && !LoadScript(scriptPath))
        return FALSE;
    m_mirror = mirror;
    BeginAnimation();
    return TRUE;
}

BOOL CMascot::LoadScript(CString path)
{
    CIniReader script(path);
    if (!script.Exists())
        return FALSE;

    script.ReadInt("Script", "HandleFaceMvt", m_handleFaceMovements, 0);
    script.ReadInt("Script", "HandleBodyMvt", m_handleBodyMovements, 0);
    int pause = -1, speak = -1;
    script.ReadInt("Script", "PauseFrame", pause, -1);
    script.ReadInt("Script", "SpeakFrame", speak, -1);
    m_pauseFrame = pause - 1;
    m_speakFrame = speak - 1;
    if (m_pauseFrame >= 0)
        m_speakFrame = m_pauseFrame;
    int x = -1, y = -1;
    script.ReadInt("Script", "X", x, -1);
    script.ReadInt("Script", "Y", y, -1);
    if (x != -1)
        m_position.x = x;
    if (y != -1)
        m_position.y = y;
    int faceX = 0, faceY = 0, zoom = 100;
    script.ReadInt("Face", "X", faceX, 0);
    script.ReadInt("Face", "Y", faceY, 0);
    script.ReadInt("Face", "Zoom", zoom, 100);
    m_faceOffset = CPoint(faceX, faceY);
    m_zoom = zoom;

    CString ane;
    script.ReadString("Script", "Ane", ane, FileTitleOf(path), 1);
    if (!LoadFaceAnimation(MascotFile("_Animation", ane + ".ane")))
        return FALSE;

    CString speech;
    m_pauseSpeech.Empty();
    if (script.ReadString("Script", "PauseSpeech", speech, "", 1))
        m_pauseSpeech = MascotFile("_SpeechLoc", speech + ".mp3");

    CString description;
    script.ReadString("Script", "Mascot", description, "", 1);
    if (!LoadDescription(description)) {
        m_ready = FALSE;
        return FALSE;
    }

    m_frameSounds.clear();
    for (int n = 1; n <= m_face->GetFrameCount(); ++n) {
        CString key, name;
        key.Format("Sound%i", n);
        if (!script.ReadString("Script", key, name, "", 1))
            continue;
        // Sounds are found in the mascot's folders: a drive or a root is no name of theirs.
        if ((name.GetLength() >= 2 && name[1] == ':') || name[0] == '\\')
            continue;
        const CString candidates[4] = {
            MascotFile("_Sound", name + ".wav"),
            MascotFile("_SpeechLoc", name + ".wav"),
            MascotFile("_Sound", name + ".mp3"),
            MascotFile("_SpeechLoc", name + ".mp3"),
        };
        for (const CString& candidate : candidates) {
            if (IsFile(candidate)) {
                m_frameSounds[n - 1] = candidate;
                break;
            }
        }
    }
    m_ready = TRUE;
    return TRUE;
}

BOOL CMascot::LoadDescription(CString name)
{
    // The script cannot do without its description, so no name finds none.
    if (name.IsEmpty()) {
        m_ready = FALSE;
        return FALSE;
    }
    if (!m_descriptionName.IsEmpty() && name.CompareNoCase(m_descriptionName) == 0)
        return TRUE;
    m_descriptionName = name;

    const CString relative = GetDataPath(AREA_MASCOT, "_Image", name);
    CString found;
    for (const CString& candidate : {MakeMainPath(relative), MakeMainPath(relative + ".ini"),
                                     MakeLessonPath(relative), MakeLessonPath(relative + ".ini")}) {
        if (IsFile(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.IsEmpty()) {
        m_ready = FALSE;
        return FALSE;
    }
    const CString folder = FolderOf(found);
    CIniReader description(found);

    CString faceFile;
    int faceX = 0, faceY = 0, frames = 1;
    description.ReadString("Face", "File", faceFile, "", 1);
    description.ReadInt("Face", "X", faceX, 0);
    description.ReadInt("Face", "Y", faceY, 0);
    description.ReadInt("Face", "Frame", frames, 1);
    m_facePicture.Close();
    // The face lives in the animation's pixels: the zoom, not the design space, scales it.
    m_facePicture.Load(folder + faceFile, faceX, faceY, 2, false, frames, 0, 0);
    m_facePicture.SetScaleMode(0);

    CString bodyFile;
    description.ReadString("Body", "File", bodyFile, "", 1);
    m_body.reset();
    {
        CFile file;
        if (!bodyFile.IsEmpty() && file.Open(folder + bodyFile, CFile::modeRead | CFile::shareDenyNone)) {
            std::unique_ptr<AniEcr> body(new AniEcr(FALSE, FALSE));
            try {
                body->Load(file);
                m_body = std::move(body);
            } catch (CFileException* e) {
                // A mascot without a body still talks.
                e->Delete();
            }
        }
    }
    int bodyX = 0, bodyY = 0;
    description.ReadInt("Body", "X", bodyX, 0);
    description.ReadInt("Body", "Y", bodyY, 0);
    m_bodyPosition = CPoint(bodyX, bodyY);

    for (int n = 1; n <= kMaxMovements; ++n) {
        CString section;
        section.Format("Movement#%d", n);
        if (!ReadMovement(description, section))
            break;
    }
    m_ready = TRUE;
    return TRUE;
}

BOOL CMascot::ReadMovement(CIniReader& reader, CString section)
{
    MascotMovement movement;
    reader.ReadString(section, "Name", movement.name, "", 1);
    int start = 0, stop = 0, pause = 0;
    if (!reader.ReadInt(section, "Start", start, 0) || !reader.ReadInt(section, "Stop", stop, 0) ||
        !reader.ReadInt(section, "Pause", pause, 0))
        return FALSE;
    movement.start = WORD(start - 1);
    movement.stop = WORD(stop - 1);
    movement.pause = WORD(pause - 1);
    m_movements.push_back(movement);
    return TRUE;
}

BOOL CMascot::LoadFaceAnimation(CString path)
{
    m_face.reset();
    m_faceAnimationName.Empty();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    std::unique_ptr<AniEcr> face(new AniEcr(FALSE, FALSE));
    try {
        face->Load(file);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    m_face = std::move(face);
    m_faceAnimationName = FileTitleOf(path);
    return TRUE;
}

BOOL CMascot::LoadPicture(CIniReader& reader, CString section, CImage& picture)
{
    CString file, colour;
    int x = 0, y = 0, frames = 1;
    reader.ReadString(section, "File", file, "", 1);
    reader.ReadInt(section, "X", x, 0);
    reader.ReadInt(section, "Y", y, 0);
    reader.ReadInt(section, "Frame", frames, 1);
    reader.ReadString(section, "Color", colour, "", 2);
    int mode = 0;
    if (colour == "TRANSPARENCY")
        mode = 1;
    else if (colour == "ALPHACHANNEL")
        mode = 2;
    picture.Close();
    // Like the face picture: in the animation's pixels, which only the zoom scales.
    const BOOL loaded = picture.Load(FolderOf(reader.GetPath()) + file, x, y, mode, false, frames, 0, 0);
    picture.SetScaleMode(0);
    return loaded;
}

void CMascot::SetFrameSound(int frame, CString path)
{
    m_frameSounds[frame] = path;
}

CString CMascot::GetFrameSound(int frame) const
{
    auto sound = m_frameSounds.find(frame);
    return sound == m_frameSounds.end() ? CString() : sound->second;
}

BOOL CMascot::RemoveFrameSound(int frame)
{
    return m_frameSounds.erase(frame) != 0;
}

void CMascot::DrawFace()
{
    DrawFaceFrame(0, m_position);
}

void CMascot::DrawFaceFrame(int frame, CPoint point)
{
    // Drawn elsewhere for once: the picture keeps its place for the animation.
    const CPoint kept = m_facePicture.GetPosition(true);
    m_facePicture.SetScreenPosition(point.x, point.y);
    m_facePicture.Draw(-1, -1, frame);
    m_facePicture.SetScreenPosition(kept.x, kept.y);
}

void CMascot::DrawBody()
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target || !m_body || !m_body->IsLoaded())
        return;
    try {
        m_body->Rewind();
        CSurfaceDC dc(target);
        m_body->Draw(dc, m_position + m_bodyPosition);
    } catch (const CDirectXError&) {
    } catch (const Img::Exception&) {
    }
}

void CMascot::DrawPauseFrame()
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target || !m_face || !m_face->IsLoaded() || m_pauseFrame < 0 || m_pauseFrame >= m_face->GetFrameCount())
        return;
    try {
        m_face->GotoFrame(m_pauseFrame);
        ImgBitmap* frame = m_face->GetCurrentBitmap();
        CRect to(m_position, frame->GetSize());
        CRect from(CPoint(0, 0), frame->GetSize());
        if (ClipPair(to, SizeOf(target), from, frame->GetSize())) {
            CSurfaceDC dc(target);
            DrawWithTransparentIndex(dc, &to, frame, from.left, from.top, int(m_face->GetTransparentColor()));
        }
    } catch (CFileException* e) {
        // A damaged frame: nothing to show.
        e->Delete();
    } catch (const CDirectXError&) {
    } catch (const Img::Exception&) {
    }
}

CRect CMascot::GetFaceRect() const
{
    return m_facePicture.GetRect(true);
}

BOOL CMascot::WriteScript(CString path) const
{
    struct Entry {
        const char* section;
        CString key;
        CString value;
    };
    std::vector<Entry> entries;
    auto number = [](int n) {
        CString text;
        text.Format("%d", n);
        return text;
    };
    // Absent keys read back as "none": names and frames are written only when set.
    if (!m_descriptionName.IsEmpty())
        entries.push_back({"Script", "Mascot", m_descriptionName});
    if (!m_faceAnimationName.IsEmpty())
        entries.push_back({"Script", "Ane", m_faceAnimationName});
    entries.push_back({"Script", "HandleFaceMvt", number(m_handleFaceMovements)});
    entries.push_back({"Script", "HandleBodyMvt", number(m_handleBodyMovements)});
    if (m_pauseFrame >= 0)
        entries.push_back({"Script", "PauseFrame", number(m_pauseFrame + 1)});
    if (m_speakFrame >= 0)
        entries.push_back({"Script", "SpeakFrame", number(m_speakFrame + 1)});
    entries.push_back({"Script", "X", number(m_position.x)});
    entries.push_back({"Script", "Y", number(m_position.y)});
    // Scripts name sounds without folder or extension; reading finds the file again.
    if (!m_pauseSpeech.IsEmpty())
        entries.push_back({"Script", "PauseSpeech", FileTitleOf(m_pauseSpeech)});
    for (const auto& sound : m_frameSounds) {
        if (sound.first < 0 || sound.second.IsEmpty())
            continue;
        CString key;
        key.Format("Sound%i", sound.first + 1);
        entries.push_back({"Script", key, FileTitleOf(sound.second)});
    }
    entries.push_back({"Script", "Tolerance", "0"});
    entries.push_back({"Script", "Filter", "123456789"});
    entries.push_back({"Script", "Border", "0"});
    entries.push_back({"Face", "X", number(m_faceOffset.x)});
    entries.push_back({"Face", "Y", number(m_faceOffset.y)});
    entries.push_back({"Face", "Zoom", number(m_zoom)});

    // A script half written would be a broken script: the new one is made beside it
    // and takes its place only when whole.
    CString folder = FolderOf(path);
    if (folder.IsEmpty())
        folder = ".";
    char temporary[MAX_PATH];
    if (GetTempFileNameA(folder, "anm", 0, temporary) == 0) {
        TOVI_TRACE(1, "CMascot::WriteScript : cannot create a file beside %s\n", LPCSTR(path));
        return FALSE;
    }
    bool written = true;
    for (const Entry& entry : entries) {
        // The profile writer refuses a value that would break its line.
        if (!WritePrivateProfileStringA(entry.section, entry.key, entry.value, temporary)) {
            written = false;
            break;
        }
    }
    if (written && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    DeleteFileA(temporary);
    TOVI_TRACE(1, "CMascot::WriteScript : %s not written\n", LPCSTR(path));
    return FALSE;
}

void CMascot::SetZoom(int percent)
{
    if (!m_ready)
        return;
    m_zoom = percent;
    m_facePicture.SetZoomPercent(percent);
}

BOOL CMascot::Interrupted()
{
    const SHORT escape = GetAsyncKeyState(VK_ESCAPE);
    const SHORT space = GetAsyncKeyState(VK_SPACE);
    return escape != 0 || space != 0;
}

void CMascot::BeginAnimation()
{
    if (!m_ready)
        return;
    m_interrupted = FALSE;
    CDirectDrawSurface* screen = GetPrimarySurface();
    // Nothing loaded, nothing to show.
    if (!m_face || !m_face->IsLoaded() || !screen)
        return;
    CDirectDraw::CreateBackBuffer();
    Stage stage;
    stage.screen = screen;
    stage.back = GetBackBuffer();
    if (!stage.back)
        return;
    stage.width = screen->GetWidth();
    stage.height = screen->GetHeight();
    CDirectDrawSurface* previousTarget = GetTargetSurface();

    ImgBitmap* face = m_face->GetCurrentBitmap();
    // The animation fills the screen: each factor from its own side.
    stage.sx = float(stage.width) / float(face->GetWidth());
    stage.sy = float(stage.height) / float(face->GetHeight());
    stage.fitting = m_fit && (stage.sx != 1.0f || stage.sy != 1.0f);
    if (stage.fitting) {
        SetZoom(int(float(m_zoom) * stage.sx));
        m_faceOffset = CPoint(int(float(m_faceOffset.x) * stage.sx), int(float(m_faceOffset.y) * stage.sy));
    } else {
        SetZoom(m_zoom);
    }
    // The face picture is drawn on the save surface, whose origin is the animation's.
    const CPoint facePlace = m_facePicture.GetPosition(true) + m_faceOffset;
    m_facePicture.SetPosition(facePlace.x, facePlace.y, true, true);

    try {
        m_face->Rewind();
        stage.save.reset(new CDirectDrawSurface(stage.width, stage.height, kOffscreenCaps, kOffscreenFlags));
        if (stage.fitting) {
            stage.scaled.reset(new ImgBitmap(stage.width, stage.height, face->GetBitsPerPixel(), TRUE));
            if (face->GetColorCount() > 0)
                stage.scaled->SetColorTable(face->GetColorTable(), face->GetColorCount(), 0);
        }
    } catch (const CDirectXError&) {
        return;
    } catch (const Img::Exception&) {
        return;
    }

    GetAsyncKeyState(VK_ESCAPE);
    GetAsyncKeyState(VK_SPACE);
    CString speechEnding;
    speechEnding.Format("%s.mp3", static_cast<const char*>(GetLocalLanguage()));
    const int frames = m_face->GetFrameCount();
    for (int i = 0; i < frames && !m_interrupted; ++i) {
        const DWORD start = GetTickCount();
        auto sound = m_frameSounds.find(i);
        if (sound != m_frameSounds.end()) {
            if (EndsWithNoCase(sound->second, speechEnding))
                PlaySpeech(sound->second, FALSE);
            else
                PlaySoundEffect(sound->second, FALSE, 0);
        }
        DrawFrame(stage);
        if ((i == m_speakFrame || i == m_pauseFrame) && !m_pauseSpeech.IsEmpty())
            PlaySpeech(m_pauseSpeech, FALSE);
        if (i == m_pauseFrame)
            RunPause(stage);
        // Frames are decoded when first shown: a damaged one ends the animation there.
        bool damaged = false;
        try {
            m_face->NextFrame();
        } catch (CFileException* e) {
            e->Delete();
            damaged = true;
        }
        const DWORD spent = GetTickCount() - start;
        if (spent < 100)
            Sleep(100 - spent);
        if (Interrupted())
            m_interrupted = TRUE;
        if (damaged)
            break;
    }

    stage.scaled.reset();
    CDirectDraw::UpdateScreenRect(nullptr);
    CDirectDraw::SetTarget(previousTarget);
    StopAllSoundEffects();
}

void CMascot::DrawFrame(Stage& stage)
{
    CRect r = m_face->GetFrameRect();
    if (stage.fitting) {
        r.left = int(float(r.left) * stage.sx);
        r.right = int(float(r.right) * stage.sx);
        r.top = int(float(r.top) * stage.sy);
        r.bottom = int(float(r.bottom) * stage.sy);
    }
    if (r.IsRectNull())
        return;
    CRect onScreen = r;
    onScreen.OffsetRect(m_position);
    try {
        // What the screen shows under the frame, then the frame over it, then both on the screen.
        stage.Copy(stage.save.get(), r, stage.back, onScreen, false, m_mirror != 0);
        ImgBitmap* source = m_face->GetCurrentBitmap();
        if (stage.fitting) {
            CRect whole(0, 0, stage.width, stage.height);
            CRect all(0, 0, source->GetWidth(), source->GetHeight());
            stage.scaled->Scale(&whole, source, &all, 1);
            source = stage.scaled.get();
        }
        CRect to = r, from = r;
        if (ClipPair(to, SizeOf(stage.save.get()), from, source->GetSize())) {
            CSurfaceDC dc(stage.save.get());
            DrawWithTransparentIndex(dc, &to, source, from.left, from.top, int(m_face->GetTransparentColor()));
        }
        stage.Copy(stage.screen, onScreen, stage.save.get(), r, true, m_mirror != 0);
    } catch (const CDirectXError&) {
        // The frame is lost; the next one or the final copy makes up for it.
    } catch (const Img::Exception&) {
    }
}

void CMascot::RunPause(Stage& stage)
{
    srand(timeGetTime());
    // Movements need a body and at least one movement to choose from.
    bool moving = m_handleBodyMovements && m_body && m_body->IsLoaded() && !m_movements.empty();
    std::unique_ptr<CDirectDrawSurface> bodySurface;
    CRect bodyArea(0, 0, stage.width, stage.height);
    if (moving) {
        try {
            m_body->Rewind();
            ImgBitmap* body = m_body->GetCurrentBitmap();
            bodySurface.reset(new CDirectDrawSurface(body->GetWidth(), body->GetHeight(), kOffscreenCaps,
                                                     kOffscreenFlags));
            bodyArea = m_body->GetRect();
        } catch (const CDirectXError&) {
            moving = false;
        }
    }
    CRect bodyRect = bodyArea;
    bodyRect.OffsetRect(m_bodyPosition);
    bodyRect = CRect(bodyRect.left * m_zoom / 100, bodyRect.top * m_zoom / 100, bodyRect.right * m_zoom / 100,
                     bodyRect.bottom * m_zoom / 100);
    CRect local = bodyRect;
    local.OffsetRect(m_faceOffset);
    CRect onScreen = local;
    onScreen.OffsetRect(m_position);

    const MascotMovement* movement = nullptr;
    TickTimer movementTimer, holdTimer, talkTimer;
    int talkFrame = 0;
    bool wasAtStop = false;
    while (!m_interrupted) {
        // Once the speech has ended, the pause ends at the first pass away from the stop
        // frame or whose movement time is up: a movement that starts at its stop frame is
        // a rest and never leaves it.
        const bool speaking = IsSpeechPlaying() != FALSE;
        if (!speaking && !wasAtStop)
            break;
        const DWORD start = GetTickCount();
        if (moving) {
            try {
                const WORD stopFrame = movement ? movement->stop : 0;
                if (m_body->GetCurrentFrame() == stopFrame) {
                    if (!movementTimer.IsRunning()) {
                        // The movement's time is up: after the speech no new one begins.
                        if (!speaking)
                            break;
                        movement = &m_movements[size_t(rand()) % m_movements.size()];
                        if (movement->start == 0)
                            m_body->Rewind();
                        else
                            m_body->GotoFrame(movement->start);
                        movementTimer.Start(DWORD(rand() % 1000 + 500));
                    }
                    wasAtStop = true;
                } else {
                    wasAtStop = false;
                }
                // The back buffer's picture wipes the last frame, then the body goes over it.
                stage.Copy(stage.save.get(), local, stage.back, onScreen, false, m_mirror != 0);
                {
                    CSurfaceDC dc(bodySurface.get());
                    m_body->GetCurrentBitmap()->Draw(dc, 0, 0, SRCCOPY);
                }
                bodySurface->SetColorKey(kTopLeftColour);
                CRect to = local, from = bodyArea;
                if (ClipPair(to, SizeOf(stage.save.get()), from, SizeOf(bodySurface.get())))
                    stage.save->BltRetry(&to, bodySurface.get(), &from, DDBLT_WAIT | DDBLT_KEYSRC);
                const int frame = m_body->GetCurrentFrame();
                if (frame == movement->pause)
                    holdTimer.Start(DWORD(rand() % 4000 + 1000));
                if (!holdTimer.IsRunning() && frame != movement->stop)
                    m_body->NextFrame();
            } catch (CFileException* e) {
                // A damaged body frame: the mascot goes on talking without moving.
                e->Delete();
                moving = false;
                wasAtStop = false;
            } catch (const CDirectXError&) {
            }
        }
        if (m_handleFaceMovements) {
            CDirectDrawSurface* previous = CDirectDraw::SetTarget(stage.save.get());
            m_facePicture.Draw(-1, -1, talkFrame);
            CDirectDraw::SetTarget(previous);
            if (!talkTimer.IsRunning()) {
                talkFrame = (talkFrame + 1) % 10;
                talkTimer.Start(200);
            }
        }
        try {
            stage.Copy(stage.screen, onScreen, stage.save.get(), local, true, m_mirror != 0);
        } catch (const CDirectXError&) {
        }
        const DWORD spent = GetTickCount() - start;
        if (spent < 100)
            Sleep(100 - spent);
        if (Interrupted())
            m_interrupted = TRUE;
    }
}
