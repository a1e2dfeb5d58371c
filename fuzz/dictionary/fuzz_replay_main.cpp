// Without libFuzzer: runs the target over the seed files given as arguments
// and over a fixed number of random mutations of them, so a short fuzz run is
// part of the ordinary test suite.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

// The target linked into this program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// One to seven edits on a copy of the seed: overwrite a byte, insert a byte, remove one to fifteen
// bytes, or insert a piece of the DICT reply language.
QByteArray mutate(QByteArray input, QRandomGenerator& random)
{
    const int edits = random.bounded(1, 8);
    for (int i = 0; i < edits; ++i) {
        // On an empty input every edit goes to position 0, where the overwrite is skipped and the
        // removal does nothing.
        const qsizetype at = input.isEmpty() ? 0 : random.bounded(qsizetype(input.size()));
        switch (random.bounded(4)) {
        case 0:
            if (!input.isEmpty())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.insert(at, char(random.bounded(256)));
            break;
        case 2:
            input.remove(at, random.bounded(1, 16));
            break;
        default: {
            static const char* const pieces[] = {"\r\n", ".\r\n", "..", "110 ", "111 ",
                                                 "552 ", "250 ",  "\"", " "};
            input.insert(at, pieces[random.bounded(int(std::size(pieces)))]);
        }
        }
    }
    return input;
}

} // namespace

int main(int argc, char* argv[])
{
    QList<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (file.open(QIODevice::ReadOnly))
            seeds.append(file.readAll());
    }
    if (seeds.isEmpty())
        seeds.append(QByteArray("\0", 1));
    // A fixed seed makes every run try the same inputs, so a failure repeats.
    QRandomGenerator random(2628);
    int runs = 0;
    for (const QByteArray& seed : seeds) {
        // Ten first bytes (0, 7, ..., 63) go before each seed; the target takes the first byte as
        // its block size, so 7 gives 8-byte blocks.
        for (int block = 0; block < 64; block += 7, ++runs)
            run(char(block) + seed);
    }
    for (int i = 0; i < 20000; ++i, ++runs)
        run(mutate(seeds.at(i % seeds.size()), random));
    std::printf("%d inputs, no fault\n", runs);
    return 0;
}
