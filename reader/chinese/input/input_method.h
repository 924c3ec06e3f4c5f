// The input methods of the composition window.  CInputMethod is the ASCII
// method and the base of the others: it owns the two table blocks and does
// the exact lookup; CPinyinMethod, CWubiMethod and CQuWeiMethod refine it.
#ifndef CHINESE_INPUT_INPUT_METHOD_H
#define CHINESE_INPUT_INPUT_METHOD_H

#include "chinese/input/candidate_record.h"

#include <platform/framework/object.h>
#include <platform/types.h>

#include <string>

namespace tavrin::input {

class CInputMethod : public CObject {
    DECLARE_DYNAMIC(CInputMethod)

public:
    CInputMethod() = default;
    ~CInputMethod() override;

    // Allocates the two zero-filled blocks; false if either fails.
    virtual bool Open();
    // Frees the blocks that exist; true.
    virtual bool Close();
    // Loads the named table from the packed files beside the program.
    virtual bool Load(LPCSTR name);
    // Fills the record with the candidates of the code; true when there is
    // at least one, else the record's count is 0.
    virtual bool Lookup(LPCSTR code, CandidateRecord* candidates);

    // Load from packed files under other names; Load uses the standard ones.
    bool LoadFrom(LPCSTR name, LPCSTR indexFile, LPCSTR textFile);

    bool IsChineseMode() const { return m_wChineseMode != 0; }
    void SetChineseMode(bool on) { m_wChineseMode = on ? 1 : 0; }
    const std::string& TableName() const { return m_strTableName; }

protected:
    // The exact lookup of the code, appended to the record.
    bool AppendExact(LPCSTR code, CandidateRecord* candidates) const;

private:
    std::string m_strTableName;
    HGLOBAL m_hTextBlock = nullptr;
    HGLOBAL m_hKeyBlock = nullptr;
    WORD m_wChineseMode = 0;
};

}  // namespace tavrin::input

#endif
