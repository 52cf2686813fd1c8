// Property sheets in wizard mode: one modal window that shows one page at a time (child
// dialogs made from their tables when first shown) above the buttons Back, Next and Cancel.
// Next asks the active page (OnWizardNext: 0 goes on, -1 stays, a template id goes to that
// page), Back likewise (OnWizardBack), Cancel ends the sheet with IDCANCEL. A page that
// uses its own title puts its table's caption on the sheet when it becomes active, before
// OnSetActive runs. Enter and Escape in a page press Next and Cancel.
#pragma once

#include <vector>

#include "platform/dialogs/Dialog.h"

#define ID_WIZBACK 12323
#define ID_WIZNEXT 12324

#define PSH_HASHELP 0x00000200
#define PSH_WIZARD 0x00000020
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // The sheet calls these; TRUE lets it go on.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // 0: the next (previous) page; -1: stay; a template id: that page.
    virtual LRESULT OnWizardNext();
    virtual LRESULT OnWizardBack();

    CPropertySheet* GetSheet() const { return m_pSheet; }
    // The caption of the page's table.
    CString GetTitle() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    struct {
        DWORD dwFlags;
    } m_psp;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CDialog {
public:
    // The caption is a string of the program's own resources.
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    BOOL SetActivePage(int index);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    // The sheet's caption.
    void SetTitle(LPCSTR title);
    const CString& GetCaption() const { return m_caption; }

    // -1 without a page or when the window cannot be made.
    INT_PTR DoModal() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    struct {
        DWORD dwFlags;
    } m_psh;

protected:
    void GoNext();
    void GoBack();

private:
    void Go(LRESULT answer, int step);
    RECT PageRect() const;

    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    int m_first;
    SIZE m_pageUnits{0, 0};  // the largest page, in the sheet's dialog units
};
