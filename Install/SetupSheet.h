// The installer's wizard: the English variant, the installation type with its options and
// the target folder, and a summary whose own button starts the installation. Every value
// belongs to the application object; the pages keep none of their own but the custom
// choices while the Standard type is chosen.
#pragma once

#include "platform/dialogs/CommonControls.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/gdi/GdiObject.h"

class CSetupPage : public CPropertyPage {
public:
    explicit CSetupPage(UINT templateId);

protected:
    // What every page does when it becomes active: Back only past the first page, and the
    // installer's font on the page and the sheet.
    void PrepareActivation();
    void SetText(int id, const CString& text);
    CWnd* SheetButton(int id) const;
    void ShowBitmap(int controlId, CBitmap& bitmap, UINT bitmapId);
    BOOL OnInitDialog() override;
};

class CDlgToviWelcome : public CSetupPage {
public:
    CDlgToviWelcome();
    BOOL OnSetActive() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CBitmap m_british;
    CBitmap m_american;
};

class CDlgToviType : public CSetupPage {
public:
    CDlgToviType();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Recomputes the free space of the drive the target text names.
    void ComputeAvailableSpace();
    // Shows both figures and enables Next; TRUE when the space is too small.
    BOOL UpdateSpaceDisplay();

private:
    void OnTypeChosen(int id);
    void OnDiscCopy();
    void OnTargetChanged();
    void OnRecordingChanged();
    void OnBrowse();
    void ShowCustomControls(bool show);
    int RecordingNumber() const;
    long long RequiredWithRecordings() const;

    CSpinButtonCtrl m_spin;
    BYTE m_savedDiscCopy = 0;
    int m_savedRecordingSpace;
    bool m_controlsMade = false;
};

class CDlgToviResume : public CSetupPage {
public:
    CDlgToviResume();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CBitmap m_bullet;
};

class CSetupSheet : public CPropertySheet {
public:
    explicit CSetupSheet(CWnd* owner = nullptr);
    BOOL OnInitDialog() override;
    void OnPaint() override;
    INT_PTR DoModal() override;

    CDlgToviWelcome m_welcome;
    CDlgToviType m_type;
    CDlgToviResume m_summary;
};
