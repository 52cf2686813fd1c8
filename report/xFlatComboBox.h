// A drop-down combo box with a flat look: frames drawn over the control, raised while the
// mouse hovers (polled by a 20 ms timer) or the control has the focus, pressed while the
// left button is down or the list is dropped down.
#pragma once

#include "platform/dialogs/ComboBox.h"

class CxFlatComboBox : public CComboBox {
public:
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverPeriod = 20;
    enum { kFlat = 1, kRaised = 2, kPressed = 3 };

    CxFlatComboBox();

    BOOL PreTranslateMessage(MSG* message) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void DrawCombo(int state);

    bool IsMouseDown() const { return m_bMouseDown; }
    bool IsDrawnRaised() const { return m_bDrawnRaised; }
    bool HasFocus() const { return m_bHasFocus; }
    UINT_PTR HoverTimer() const { return m_nTimerId; }

private:
    bool PointerInside() const;

    bool m_bMouseDown;
    bool m_bDrawnRaised;
    bool m_bHasFocus;
    UINT_PTR m_nTimerId;
};
