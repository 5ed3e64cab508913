// The document: it holds nothing, reads nothing and writes nothing.
#pragma once

class CCrvn_samDoc : public CDocument {
protected:
    CCrvn_samDoc();
    DECLARE_DYNCREATE(CCrvn_samDoc)

public:
    virtual ~CCrvn_samDoc();
    virtual void Serialize(CArchive& ar) override;

protected:
    virtual BOOL OnNewDocument() override;
    DECLARE_MESSAGE_MAP()
};
