// The copy dialog: a worker thread copies the file sets and the disc, registers the
// product, makes the shortcuts, writes the profile and runs the DirectX Media set-up,
// reporting through window messages; the dialog shows a progress bar, then a two-frame
// animation, and ends with -1 (cancelled), 1 (success) or 0 (failure).
#pragma once

#include <atomic>
#include <optional>

#include "Install/FileCopyList.h"
#include "platform/dialogs/CommonControls.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/Shell.h"
#include "platform/dialogs/Static.h"
#include "platform/gdi/GdiObject.h"
#include "platform/mfc/WinApp.h"

#define WM_SETUP_STARTCOPY 4898
#define WM_SETUP_DONE 4900
#define WM_SETUP_STEP 4901

class CDlgCopy : public CDialog {
public:
    explicit CDlgCopy(CWnd* parent = nullptr);
    ~CDlgCopy() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    // Enter and Escape do not end the dialog: only the worker's end does.
    void OnOK() override {}
    void OnCancel() override {}

    // The worker's body.
    static UINT CopyThread(LPVOID dialog);
    void RunWorker();

    // What tests look at.
    int GetLastPosition() const { return m_lastPosition; }
    ULONGLONG GetProgressDivisor() const { return m_divisor; }
    bool IsAnimating() const { return m_timerRunning; }
    int GetFrame() const { return m_frame; }
    CFileCopyList& GetDiscList() { return m_discList; }

protected:
    // Called on the worker after each installation step it ran: 1 the file sets, 2 the
    // disc, 4 the registration, 5 the shortcuts, 6 the profile, 7 the DirectX Media
    // set-up. Nothing here; tests stop the run at a step of their choice.
    virtual void OnWorkerStepDone(int step) { (void)step; }

private:
    void OnStep(int code);
    void OnProgress(ULONGLONG bytes);
    void OnDone(int result);
    void OnCancelCopy();
    void StartAnimation();
    void StopAnimation();

    CStatic m_animation;
    CProgressCtrl m_progress;
    CWinThread* m_worker = nullptr;
    bool m_timerRunning = false;
    int m_frame = 0;
    ULONGLONG m_divisor = 1;
    int m_lastPosition = 0;
    std::atomic<bool> m_cancelled{false};
    // The worker's own list for the disc copy; here so that Cancel stops it too.
    CFileCopyList m_discList;
    CBitmap m_frames[2];
    std::optional<CWaitCursor> m_wait;
};
