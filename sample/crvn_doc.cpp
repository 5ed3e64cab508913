// The document.
#include "stdafx.h"

#include "crvn_doc.h"

IMPLEMENT_DYNCREATE(CCrvn_samDoc, CDocument)

BEGIN_MESSAGE_MAP(CCrvn_samDoc, CDocument)
END_MESSAGE_MAP()

CCrvn_samDoc::CCrvn_samDoc() {}

CCrvn_samDoc::~CCrvn_samDoc() {}

BOOL CCrvn_samDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

// A saved document is an empty file, and any file opens as an empty document.
void CCrvn_samDoc::Serialize(CArchive& /*ar*/) {}
