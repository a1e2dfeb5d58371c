// Without libFuzzer: runs a target over the seed files given as arguments (and
// their beginnings) and over a fixed number of seeded random mutations of them
// (--runs=N, 20000 by default), so a short fuzz run belongs to the ordinary
// test suite.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may name pieces of its input language for the mutations to insert.
extern "C" __attribute__((weak)) const char* const* ParlomatFuzzTokens(int* count);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QByteArray mutate(QByteArray input, QRandomGenerator& random)
{
    for (int edits = random.bounded(1, 8); edits > 0; --edits) {
        const qsizetype at = input.isEmpty() ? 0 : random.bounded(input.size());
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
            int count = 0;
            const char* const* tokens = ParlomatFuzzTokens ? ParlomatFuzzTokens(&count) : nullptr;
            if (count > 0)
                input.insert(at, tokens[random.bounded(count)]);
            else // a piece of the input itself, so its structure spreads
                input.insert(
                    at, input.mid(random.bounded(qMax<qsizetype>(input.size(), 1)), random.bounded(1, 12)));
        }
        }
    }
    return input;
}

} // namespace

int main(int argc, char* argv[])
{
    QList<QByteArray> seeds;
    int mutations = 20000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--runs=")) {
            mutations = argument.mid(7).toInt();
            continue;
        }
        QFile file(QString::fromLocal8Bit(argument));
        if (file.open(QIODevice::ReadOnly))
            seeds.append(file.readAll());
    }
    if (seeds.isEmpty())
        seeds.append(QByteArray("\0", 1));
    QRandomGenerator random(5480);
    int runs = 0;
    for (const QByteArray& seed : seeds)
        for (int cut = 0; cut <= seed.size(); cut += qMax<qsizetype>(1, seed.size() / 16), ++runs)
            run(seed.left(cut));
    for (int i = 0; i < mutations; ++i, ++runs)
        run(mutate(seeds.at(i % seeds.size()), random));
    std::printf("%d inputs, no fault\n", runs);
    return 0;
}
