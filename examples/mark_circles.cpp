// An external-transform command built on the exchange library alone: it turns the
// selected circles to colour 6, puts a point marker at each one's centre on the host's
// current layer, and answers with the whole selection.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"

int main() {
    // The host writes JWC_TEMP.TXT beside the program and reads it back after the program ends.
    std::u16string file = platform::ExecutablePath();
    file = file.substr(0, file.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
    TJGdata doc;
    doc.OpenTempFile(file);
    doc.S_Init();
    // Change entities in place: every selected circle becomes colour 6.
    for (int32_t i = 0; i < doc.EntCircN; ++i) doc.EntCirc[static_cast<size_t>(i)].att.Col = 6;
    // Append a point marker at each circle's centre, on the host's current layer.
    doc.A_LGrp(doc.CurLGrp);
    doc.A_Lay(doc.CurLay);
    doc.A_PCol(2, 0);
    const int32_t circles = doc.EntCircN;
    for (int32_t i = 0; i < circles; ++i) {
        const TJwwEntCircle c = doc.EntCirc[static_cast<size_t>(i)];
        doc.A_Mark(c.cx, c.cy, 1.0, 0.0, 3);
    }
    // Answer with every entity and its own attributes (-1 keeps each one's value).
    doc.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    doc.SaveTempFile(file);
}
