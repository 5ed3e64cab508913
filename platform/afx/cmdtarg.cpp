// Command targets: command dispatch through the message maps, and CCmdUI.
#include "internal.h"

// Finds the handler of a command in the message maps and calls it, and lets a CCmdUI put the state
// of a command on its menu item or control. OnCmdMsg is the way in for running, updating and
// merely querying; which one happens depends on the code and on pHandlerInfo. DoUpdate sends the
// CCmdUI itself through OnCmdMsg, and the update handler calls back into Enable, SetCheck or
// SetText.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The AfxSig_end entry stops the scan of a table, and the null base function in the map stops
    // the walk over the classes.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {

// The first entry for a command id and code, walking from this class's map
// through its bases.
const AFX_MSGMAP_ENTRY* find_command_entry(const AFX_MSGMAP* map, UINT nID, UINT nCode) {
    // The derived class is searched first, so its entry hides one of a base for the same id and
    // code.
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == WM_COMMAND && e->nCode == nCode && e->nID <= nID &&
                nID <= e->nLastID) {
                return e;
            }
        }
    }
    return nullptr;
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP_ENTRY* e = find_command_entry(GetMessageMap(), nID, static_cast<UINT>(nCode));
    if (e == nullptr) {
        return FALSE;
    }
    // A query only: the handler is reported, not run, so asking has no side effects.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = e->pfn;
        return TRUE;
    }
    // The handler may delete this object: nothing of it is touched afterwards.
    switch (e->nSig) {
    case AfxSig_vcmd:
        (this->*e->pfn)();
        return TRUE;
    case AfxSig_vwcmd:
        (this->*std::bit_cast<void (CCmdTarget::*)(UINT)>(e->pfn))(nID);
        return TRUE;
    // The handler's own result decides; FALSE tells the caller that the command is still open.
    case AfxSig_bwcmd:
        return (this->*std::bit_cast<BOOL (CCmdTarget::*)(UINT)>(e->pfn))(nID);
    case AfxSig_cmdui:
    case AfxSig_cmduiw: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call, so an update counts as handled unless the handler sets it
        // again.
        pCmdUI->m_bContinueRouting = FALSE;
        (this->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    default:
        return FALSE;
    }
}

void CCmdTarget::BeginWaitCursor() {
    ::SetCursor(::LoadCursor(HINSTANCE(), IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
    ::SetCursor(::LoadCursor(HINSTANCE(), IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
    BeginWaitCursor();
}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr) {
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
        }
    } else if (m_pOther != nullptr) {
        m_pOther->EnableWindow(bOn);
    }
    // Set even for a popup item that was left alone, since DoUpdate reads it as a decision already
    // made.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr) {
            // A menu knows only on and off, while a button gets nCheck unchanged, so 2 can show
            // the third state.
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
        }
    } else if (m_pOther != nullptr) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) {
            return;
        }
        // ModifyMenu replaces the state along with the text, so the grayed and checked flags are
        // read first and passed back in.
        UINT nState =
            m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // With no decision from an update handler, the item stays enabled only if some target has a
    // handler for the command itself.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) {
            Enable(FALSE);
        }
    }
    return bResult;
}
