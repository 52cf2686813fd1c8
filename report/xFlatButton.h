// A push button with a flat look: no 3-D border while the mouse is elsewhere, raised while
// it hovers (polled by a 20 ms timer), sunken while pressed. Drawn by the owner.
#pragma once

#include "platform/dialogs/Button.h"
#include "platform/gdi/Dc.h"
#include "platform/mfc/Rect.h"

class CxFlatButton : public CButton {
public:
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverPeriod = 20;

    CxFlatButton();

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    virtual void DrawText(CDC* dc, CRect rect, const CString& text, UINT state);
    virtual void DrawFrame(CDC* dc, CRect rect, UINT state);
    virtual void DrawButton(CDC* dc, CRect rect, UINT state);

    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnEnable(BOOL enable) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;

    // The state the drawing goes by, for tests.
    bool IsMouseDown() const { return m_bMouseDown; }
    bool IsSpaceDown() const { return m_bSpaceDown; }
    UINT_PTR HoverTimer() const { return m_nTimerId; }

private:
    bool PointerInside() const;
    void StopHover();

    bool m_bErasePass;
    bool m_bMouseDown;
    bool m_bSpaceDown;
    UINT_PTR m_nTimerId;
};

// The text a button shows with its "&" marks taken out ("&&" stands for one "&"), as it is
// measured.
CString StripMnemonics(const CString& text);
