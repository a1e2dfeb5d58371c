// SPDX-License-Identifier: GPL-3.0-or-later
// Without libFuzzer: runs a target over the seed files given as arguments (and
// their beginnings) and over a fixed number of seeded random mutations of them
// (--runs=N, 20000 by default), so a short fuzz run belongs to the ordinary
// test suite. --dict=FILE names a libFuzzer dictionary whose pieces the
// mutations insert, beside those the target names itself.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may name pieces of its input language for the mutations to insert.
extern "C" __attribute__((weak)) const char* const* ParlomatFuzzTokens(int* count);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// The pieces of a libFuzzer dictionary: one quoted string a line, optionally
// named (name="..."), with \\, \" and \xAB escapes; # starts a comment.
QList<QByteArray> readDictionary(const QString& path)
{
    QList<QByteArray> pieces;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the dictionary %s\n", qPrintable(path));
        std::exit(2);
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype open = line.indexOf('"');
        if (line.startsWith('#') || open < 0 || !line.endsWith('"') || line.size() - open < 2)
            continue;
        QByteArray piece;
        for (qsizetype i = open + 1; i < line.size() - 1; ++i) {
            if (line[i] != '\\' || i + 1 >= line.size() - 1) {
                piece += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < line.size() - 1) {
                piece += char(line.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else {
                piece += line[++i];
            }
        }
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    return pieces;
}

QByteArray mutate(QByteArray input, QRandomGenerator& random, const QList<QByteArray>& dictionary)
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
            const int all = count + int(dictionary.size());
            const int pick = all > 0 ? random.bounded(all) : 0;
            if (pick < count)
                input.insert(at, tokens[pick]);
            else if (all > 0)
                input.insert(at, dictionary.at(pick - count));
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
    QList<QByteArray> dictionary;
    int mutations = 20000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--runs=")) {
            mutations = argument.mid(7).toInt();
            continue;
        }
        if (argument.startsWith("--dict=")) {
            dictionary += readDictionary(QString::fromLocal8Bit(argument.mid(7)));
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
        run(mutate(seeds.at(i % seeds.size()), random, dictionary));
    std::printf("%d inputs, no fault\n", runs);
    return 0;
}
