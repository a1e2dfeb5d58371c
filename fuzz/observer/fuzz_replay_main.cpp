// Without libFuzzer: the target over the seed files given as arguments and
// over a fixed number of seeded random mutations of them, so a short fuzz run
// belongs to the ordinary test suite.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// Up to five edits on a copy of the seed: overwrite a byte, remove one to eleven bytes, or insert
// a JSON or DevTools piece; there is no single-byte insert.
QByteArray mutate(QByteArray input, QRandomGenerator& random)
{
    static const char* const tokens[] = {"{",
                                         "}",
                                         "[",
                                         "]",
                                         ",",
                                         ":",
                                         "\"",
                                         "\\u0000",
                                         "\"id\":",
                                         "\"type\":\"page\"",
                                         "null",
                                         "1e999",
                                         "ws://127.0.0.1:9222/",
                                         "../"};
    for (int edits = random.bounded(1, 6); edits > 0; --edits) {
        const qsizetype at = input.isEmpty() ? 0 : random.bounded(input.size());
        // Token insertion takes one case in three, as the default branch.
        switch (random.bounded(3)) {
        case 0:
            if (!input.isEmpty())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.remove(at, random.bounded(1, 12));
            break;
        default:
            input.insert(at, tokens[random.bounded(int(std::size(tokens)))]);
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
    // With no readable seed the mutations start from an empty target list.
    if (seeds.isEmpty())
        seeds.append(QByteArray("[]"));
    // A fixed seed makes every run try the same inputs, so a failure repeats.
    QRandomGenerator random(9222);
    int runs = 0;
    // Each seed runs once as it stands, without its beginnings or any added prefix.
    for (const QByteArray& seed : seeds) {
        run(seed);
        ++runs;
    }
    // Seeds are taken in turn, and each mutation starts again from its seed rather than from an
    // earlier mutation.
    for (int i = 0; i < 200000; ++i, ++runs)
        run(mutate(seeds.at(i % seeds.size()), random));
    // Reaching this line means no check in the target aborted.
    std::printf("%d inputs, no fault\n", runs);
    return 0;
}
