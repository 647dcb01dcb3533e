// A peer for job_bench: the whole job of the headless driver with its default choices,
// but with the literal nested loop over all pairs in place of the crossing search. It
// reads DIR/JWC_TEMP.TXT with the program's reader, keeps the distinct points with the
// program's point set and writes the same answer back, so its output must equal the
// driver's byte for byte and its time is what the job would cost without the search.
//
//   literal_job DIR
#include <string>

#include "crossing/CrossingSearch.h"
#include "crossing/PointSet.h"
#include "app/Unit1.h"
#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"

namespace {

class Emitter final : public CrossingVisitor {
public:
    explicit Emitter(TJGdata& jg) : jg_(jg) {}
    void FirstSegment(int32_t) override {}
    void Crossing(double cx, double cy) override {
        if (seen_.Insert(cx, cy)) jg_.S_Ten(cx, cy);
    }

private:
    TJGdata& jg_;
    PointSet seen_;
};

int Run(std::u16string dir) {
    if (!dir.empty() && !platform::IsPathDelimiter(dir.back())) dir += platform::PathSeparator();
    const std::u16string file = dir + u"JWC_TEMP.TXT";
    TJGdata jg;
    jg.OpenTempFile(file);
    jg.S_Init();
    SendRunOpening(jg, 0);  // with the dialog's default colour
    if (jg.EntLineN >= 2) {
        Emitter emit(jg);
        FindCrossingsReference(jg.EntLine.data(), jg.EntLineN, emit);
    }
    return jg.SaveTempFile(file) ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    std::u16string dir;
    for (const wchar_t* p = argv[1]; *p; ++p) dir += static_cast<char16_t>(*p);
    return Run(dir);
}
#else
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return Run(platform::FromUtf8(argv[1]));
}
#endif
