#include "Install/SetupDlg.h"

#include "Install/DlgCopy.h"
#include "Install/MessageDlgs.h"
#include "Install/SetupApp.h"
#include "Install/SetupResource.h"
#include "Install/SetupSheet.h"
#include "img/AnyDecoder.h"
#include "img/PaletteBuilder.h"
#include "platform/audio/PlaySound.h"
#include "platform/dialogs/CommonControls.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Icons.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/Shell.h"
#include "platform/mfc/File.h"

#ifndef WM_ICONERASEBKGND
#define WM_ICONERASEBKGND 0x0027
#endif
#ifndef WM_QUERYDRAGICON
#define WM_QUERYDRAGICON 0x0037
#endif

CSetupDlg::CSetupDlg(CWnd* parent) : CDialog(IDD_SETUP_DIALOG, parent)
{
    m_hIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_MAIN));
}

CSetupDlg::~CSetupDlg()
{
    sndPlaySoundA(nullptr, SND_ASYNC | SND_NODEFAULT);
}

BOOL CSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSetupApp* app = GetSetupApp();
    app->CreateDialogFont(this);
    app->ApplyDialogFont(this);
    // The layer's windows have no system menu: there is no "Move" to take away.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText("Morvane Setup...");
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (CDC* dc = GetDC()) {
        m_screenDepth = GetDeviceCaps(dc->m_hDC, BITSPIXEL) * GetDeviceCaps(dc->m_hDC, PLANES);
        ReleaseDC(dc);
    }
    SetWindowPos(nullptr, 0, 0, m_screenWidth, m_screenHeight, SWP_NOZORDER | SWP_NOREDRAW);
    PostMessage(WM_SETUP_RUN);
    return TRUE;
}

BOOL CSetupDlg::OnEraseBkgnd(CDC* dc)
{
    // From blue to black in 64 shades, whatever the height.
    CBrush brushes[64];
    for (int i = 0; i < 64; ++i)
        brushes[i].CreateSolidBrush(RGB(0, 0, 255 - 4 * i));
    CRect client;
    GetClientRect(&client);
    CDC* target = dc;
    CDC* own = nullptr;
    if (!target)
        target = own = GetDC();
    if (target && client.Height() > 0)
        for (int y = 0; y < client.Height(); ++y) {
            RECT row{0, y, client.Width(), y + 1};
            ::FillRect(target->m_hDC, &row, brushes[y * 63 / client.Height()]);
        }
    if (own)
        ReleaseDC(own);
    return TRUE;
}

void CSetupDlg::OnPaint()
{
    CPaintDC dc(this);
    if (GetStyle() & WS_MINIMIZE) {
        SendMessage(WM_ICONERASEBKGND, WPARAM(dc.m_hDC), 0);
        CRect client;
        GetClientRect(&client);
        const int iconWidth = GetSystemMetrics(SM_CXICON), iconHeight = GetSystemMetrics(SM_CYICON);
        DrawIcon(dc.m_hDC, (client.Width() - iconWidth + 1) / 2, (client.Height() - iconHeight + 1) / 2, m_hIcon);
        return;
    }
    if (!m_picture)
        return;
    CPalette* palette = m_picture->GetBitsPerPixel() <= 8 ? m_picture->CreatePalette() : nullptr;
    HPALETTE previous = nullptr;
    if (palette) {
        previous = SelectPalette(dc.m_hDC, static_cast<HPALETTE>(palette->m_hObject), TRUE);
        RealizePalette(dc.m_hDC);
    }
    m_picture->Draw(dc.m_hDC, 0, 0, SRCCOPY);
    if (palette) {
        SelectPalette(dc.m_hDC, previous, TRUE);
        delete palette;
    }
}

LRESULT CSetupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETUP_RUN) {
        Run();
        return 0;
    }
    if (message == WM_QUERYDRAGICON)
        return LRESULT(m_hIcon);
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CSetupDlg::LoadPicture(LPCSTR path)
{
    m_picture = std::make_unique<ImgBitmap>(TRUE);
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            throw Img::Exception(Img::kErrorFileMissing);
        FileInputStream stream(&file);
        ImgBitmap decoded(FALSE);
        AnyDecoder().ReadAny(&decoded, &stream, nullptr);
        // Scaling works between images of one depth: the picture goes to 24 bits first.
        ImgBitmap flat(decoded.GetWidth(), decoded.GetHeight(), 24, FALSE);
        POINT origin{0, 0};
        RECT whole{0, 0, decoded.GetWidth(), decoded.GetHeight()};
        flat.Blit(&origin, &decoded, &whole);
        ImgBitmap scaled(m_screenWidth, m_screenHeight, 24, FALSE);
        RECT to{0, 0, m_screenWidth, m_screenHeight};
        scaled.Scale(&to, &flat, &whole, 1);
        RECT all{0, 0, m_screenWidth, m_screenHeight};
        if (m_screenDepth > 8) {
            m_picture->Create(m_screenWidth, m_screenHeight, m_screenDepth);
            m_picture->Blit(&origin, &scaled, &all);
        } else {
            PaletteBuilder builder;
            builder.Build(&scaled, 256, FALSE, nullptr, nullptr);
            PaletteConversion conversion(PaletteConversion::kNearest);
            conversion.m_matcher = builder;
            ImgBitmap indexed(m_screenWidth, m_screenHeight, 8, FALSE);
            indexed.SetColorTable(builder.GetTable(), 256, 0);
            indexed.Blit(&origin, &scaled, &all, &conversion);
            m_picture->Create(m_screenWidth, m_screenHeight, m_screenDepth);
            m_picture->SetColorTable(builder.GetTable(), 256, 0);
            m_picture->Blit(&origin, &indexed, &all);
        }
    } catch (const Img::Exception&) {
        m_picture.reset();
    } catch (CException* e) {
        e->Delete();
        m_picture.reset();
    }
    return m_picture != nullptr;
}

void CSetupDlg::Run()
{
    CSetupApp* app = GetSetupApp();
    CSetupSheet sheet(this);
    {
        CWaitCursor wait;
        LoadPicture(app->m_sourceDirectory + "Medias\\picture.png");
        Invalidate();
        UpdateWindow();
    }
    sndPlaySoundA(app->m_sourceDirectory + "Medias\\sound.wav", SND_ASYNC | SND_NODEFAULT | SND_LOOP);
    INT_PTR wizard = sheet.DoModal();
    sndPlaySoundA("", SND_ASYNC | SND_NODEFAULT);

    app->m_systemTools.SetLog(&app->m_installLog);
    app->m_copyList.SetLog(&app->m_installLog);
    if (wizard == IDOK) {
        CDlgCopy copy(this);
        INT_PTR result = copy.DoModal();
        // Asked to stop from outside, the installer ends without a box that waits for an answer.
        if (result == -1) {
            if (!app->IsStopRequested())
                CDlgInstallInterrupted(this).DoModal();
            app->m_installLog.Rollback();
        } else if (result == 1 && app->WriteUninstallLog()) {
            // The installation stands: what it overwrote is not needed any more.
            app->m_installLog.DropKeptItems();
            if (!app->IsStopRequested()) {
                CDlgInstallEnd(this).DoModal();
                if (app->m_patchDirectX)
                    app->RunDirectXSetup();
            }
        } else {
            if (!app->IsStopRequested())
                CDlgInstallFailed(this).DoModal();
            app->m_installLog.Rollback();
        }
    } else {
        if (!app->IsStopRequested())
            CDlgInstallInterrupted(this).DoModal();
        app->m_installLog.Rollback();
    }
    EndDialog(IDOK);
}
