// The installer's main window: the whole screen, a gradient under the background picture,
// a looping sound, and the run of the installation from inside it (wizard, copy, closing
// dialog, rollback).
#pragma once

#include <memory>

#include "img/Bitmap.h"
#include "platform/dialogs/Dialog.h"

class CSetupDlg : public CDialog {
public:
    explicit CSetupDlg(CWnd* parent = nullptr);
    ~CSetupDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window ends with its run, never by a key.
    void OnOK() override {}
    void OnCancel() override {}

    // Reads the picture at the screen's size and depth; without it the gradient shows.
    BOOL LoadPicture(LPCSTR path);
    // The whole run (the handler of WM_SETUP_RUN).
    void Run();

    const ImgBitmap* GetPicture() const { return m_picture.get(); }
    // The screen as taken at initialisation; a test may set the depth before loading.
    int m_screenHeight = 0;
    int m_screenWidth = 0;
    int m_screenDepth = 0;

private:
    HICON m_hIcon;
    std::unique_ptr<ImgBitmap> m_picture;
};
