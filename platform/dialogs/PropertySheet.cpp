#include "platform/dialogs/PropertySheet.h"

#include <algorithm>

#include "platform/dialogs/DialogTable.h"
#include "platform/dialogs/Internal.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Resource.h"

namespace {

// The table of the sheet being shown: its size follows its pages. One modal sheet is made
// at a time on a thread, and its table is read at once when it is made.
const UINT kSheetTemplate = 0xFFF0;
thread_local DIALOGTABLE t_sheetTable;

DIALOGTABLE SheetTable()
{
    return t_sheetTable;
}

const int kMargin = 7;
const int kButtonWidth = 50;
const int kButtonHeight = 14;

}  // namespace

// ---- page ----

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId, nullptr)
{
    m_psp.dwFlags = PSP_USETITLE;
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

CString CPropertyPage::GetTitle() const
{
    DIALOGTABLE table;
    return FindDialogTable(m_nIDTemplate, table) ? CString(table.caption) : CString();
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Enter and Escape inside the page are the sheet's Next and Cancel.
    const WORD id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && (HIWORD(wParam) == BN_CLICKED || lParam == 0) && m_pSheet &&
        !::GetDlgItem(m_hWnd, id)) {
        HWND button = ::GetDlgItem(m_pSheet->m_hWnd, id == IDOK ? ID_WIZNEXT : IDCANCEL);
        if (button && ::IsWindowEnabled(button) && ::IsWindowVisible(button))
            m_pSheet->PostMessage(WM_COMMAND, MAKEWPARAM(id == IDOK ? ID_WIZNEXT : IDCANCEL, BN_CLICKED),
                                  LPARAM(button));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- sheet ----

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CDialog(kSheetTemplate, parent), m_first(int(selectPage))
{
    m_psh.dwFlags = 0;
    char text[256] = "";
    LoadStringA(AfxGetInstanceHandle(), captionId, text, sizeof text);
    m_caption = text;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CDialog(kSheetTemplate, parent), m_caption(caption), m_first(int(selectPage))
{
    m_psh.dwFlags = 0;
}

// Pages are often members of a derived sheet, gone before this runs: nothing of them is touched.
CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

void CPropertySheet::SetTitle(LPCSTR title)
{
    m_caption = title ? title : "";
    if (m_hWnd)
        SetWindowText(m_caption);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return -1;
    // The page area takes the largest page, converted into the sheet's units.
    DIALOGTABLE sheet;
    const SIZE sheetBase = DialogBaseUnits(sheet.fontName, sheet.pointSize);
    LONG width = 0, height = 0;
    for (CPropertyPage* page : m_pages) {
        DIALOGTABLE table;
        if (!FindDialogTable(page->m_nIDTemplate, table))
            return -1;
        const SIZE base = DialogBaseUnits(table.fontName, table.pointSize);
        const RECT pixels = DialogUnitsToPixels(RECT{0, 0, table.cx, table.cy}, base);
        width = std::max<LONG>(width, (pixels.right * 4 + sheetBase.cx - 1) / sheetBase.cx);
        height = std::max<LONG>(height, (pixels.bottom * 8 + sheetBase.cy - 1) / sheetBase.cy);
    }
    m_pageUnits = SIZE{width, height};
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    sheet.caption = m_caption.str();
    sheet.cx = width + 2 * kMargin;
    const int line = kMargin + height + 4;
    const int buttons = line + 1 + kMargin;
    sheet.cy = buttons + kButtonHeight + kMargin;
    DIALOGITEM rule;
    rule.className = "Static";
    rule.style = SS_ETCHEDFRAME | WS_VISIBLE;
    rule.x = kMargin;
    rule.y = line;
    rule.cx = width;
    rule.cy = 1;
    const int cancelX = sheet.cx - kMargin - kButtonWidth;
    const int nextX = cancelX - kMargin - kButtonWidth;
    const int backX = nextX - kButtonWidth;
    auto button = [&](const char* text, int id, int x, DWORD style) {
        DIALOGITEM item;
        item.className = "Button";
        item.text = text;
        item.id = id;
        item.style = style | WS_VISIBLE | WS_TABSTOP;
        item.x = x;
        item.y = buttons;
        item.cx = kButtonWidth;
        item.cy = kButtonHeight;
        return item;
    };
    sheet.items = {rule, button("< &Back", ID_WIZBACK, backX, BS_PUSHBUTTON),
                   button("&Next >", ID_WIZNEXT, nextX, BS_DEFPUSHBUTTON),
                   button("Cancel", IDCANCEL, cancelX, BS_PUSHBUTTON)};
    t_sheetTable = sheet;
    RegisterDialogTable(kSheetTemplate, SheetTable);
    m_nIDTemplate = kSheetTemplate;
    m_active = -1;
    INT_PTR result = CDialog::DoModal();
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->DestroyWindow();
    m_active = -1;
    return result;
}

RECT CPropertySheet::PageRect() const
{
    RECT r{kMargin, kMargin, kMargin + m_pageUnits.cx, kMargin + m_pageUnits.cy};
    ::MapDialogRect(m_hWnd, &r);
    return r;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(ID_WIZNEXT);
    SetActivePage(std::clamp(m_first, 0, int(m_pages.size()) - 1));
    // The focus goes to the page's first control, not to a button of the sheet.
    if (CPropertyPage* page = GetActivePage())
        if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE))
            ::SetFocus(first);
    return FALSE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !m_hWnd)
        return FALSE;
    CPropertyPage* old = GetActivePage();
    if (old && old != page && !old->OnKillActive())
        return FALSE;
    if (!page->m_hWnd) {
        if (!page->Create(page->m_nIDTemplate, this))
            return FALSE;
        const RECT r = PageRect();
        page->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    m_active = index;
    if (page->m_psp.dwFlags & PSP_USETITLE) {
        CString title = page->GetTitle();
        if (!title.IsEmpty())
            SetWindowText(title);
    }
    page->OnSetActive();
    if (page->m_hWnd)
        page->ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::Go(LRESULT answer, int step)
{
    if (answer == -1)
        return;
    int target = m_active + step;
    if (answer != 0) {
        for (int i = 0; i < int(m_pages.size()); ++i)
            if (m_pages[size_t(i)]->m_nIDTemplate == UINT(answer))
                target = i;
    }
    if (GetPage(target))
        SetActivePage(target);
}

void CPropertySheet::GoNext()
{
    if (CPropertyPage* page = GetActivePage())
        Go(page->OnWizardNext(), 1);
}

void CPropertySheet::GoBack()
{
    if (CPropertyPage* page = GetActivePage())
        Go(page->OnWizardBack(), -1);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED || lParam == 0) {
        // Enter presses the default button, Next; a disabled Next presses nothing.
        HWND control = ::GetDlgItem(m_hWnd, id == IDOK ? ID_WIZNEXT : id);
        if ((id == ID_WIZNEXT || id == IDOK || id == ID_WIZBACK) && control && !::IsWindowEnabled(control))
            return TRUE;
        if (id == ID_WIZNEXT || id == IDOK) {
            GoNext();
            return TRUE;
        }
        if (id == ID_WIZBACK) {
            GoBack();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPropertySheet::OnCancel()
{
    EndDialog(IDCANCEL);
}
