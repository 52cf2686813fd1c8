// The program's main window and its hidden control window. The display, the sound and
// the recognizer are bound to the main window; the speech capture posts its filled
// buffers to it, and it hands them to the recognizer on the main thread. Screens are
// windows of their own.
#pragma once

#include "platform/mfc/Wnd.h"

class CRecognition;

class CMainWnd : public CWnd {
public:
    // A hidden topmost popup of that size at (0, 0), titled "Tovi - Main Window". A window
    // that cannot be made is not reported.
    CMainWnd(int width, int height);
    ~CMainWnd() override;
    CMainWnd(const CMainWnd&) = delete;
    CMainWnd& operator=(const CMainWnd&) = delete;

    // Not owned; start-up sets it once the recognizer is connected.
    void SetRecognizer(CRecognition* recognizer) { m_pRecognizer = recognizer; }
    CRecognition* GetRecognizer() const { return m_pRecognizer; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CRecognition* m_pRecognizer;
};

// Answers WM_USER + 1 to + 3 by calling the application's three control hooks.
class CControlWindow : public CWnd {
public:
    CControlWindow() = default;
    ~CControlWindow() override;
    CControlWindow(const CControlWindow&) = delete;
    CControlWindow& operator=(const CControlWindow&) = delete;

    // A hidden 10 x 10 popup titled "ControlWindow"; the result is not looked at.
    BOOL CreateControlWindow();

    LRESULT OnUser1(WPARAM wParam, LPARAM lParam);
    LRESULT OnUser2(WPARAM wParam, LPARAM lParam);
    LRESULT OnUser3(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
