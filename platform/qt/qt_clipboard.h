#pragma once
// The system clipboard through Qt: shapes travel under the program's own MIME type, so other
// programs neither see nor paste them as text.

#include "app/system_clipboard.h"

namespace hw {

inline constexpr const char* kShapesMimeType = "application/x-hidewright-shapes";

class QtSystemClipboard : public TSystemClipboard {
public:
    void setShapes(const std::string& data) override;
    std::optional<std::string> shapes() const override;
};

}  // namespace hw
