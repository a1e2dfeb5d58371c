// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// Word-level similarity of two texts after whitespace normalisation:
// 2 * (common words in order) / (words of both), from the edit distance of
// Myers' diff. The search stops at maxShare of the words; beyond it the
// result is only known to be lower, and a lower bound is returned.
inline QStringList normalisedWords(const QString& text)
{
    QString t = text;
    t.remove(QChar(QChar::ObjectReplacementCharacter));
    t.remove(QChar(QChar::ByteOrderMark));
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return t.split(blanks, Qt::SkipEmptyParts);
}

inline double wordSimilarity(const QStringList& a, const QStringList& b, double maxShare = 0.2)
{
    const int n = int(a.size()), m = int(b.size());
    if (n + m == 0)
        return 1.0;
    const int maxD = std::max(1, int((n + m) * maxShare) + 1);
    const int offset = maxD + 1;
    std::vector<int> v(size_t(2 * maxD + 3), 0);
    for (int d = 0; d <= maxD; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[size_t(k - 1 + offset)] < v[size_t(k + 1 + offset)]))
                x = v[size_t(k + 1 + offset)];
            else
                x = v[size_t(k - 1 + offset)] + 1;
            int y = x - k;
            while (x < n && y < m && a.at(x) == b.at(y)) {
                ++x;
                ++y;
            }
            v[size_t(k + offset)] = x;
            if (x >= n && y >= m)
                return double(n + m - d) / double(n + m);
        }
    }
    return double(n + m - maxD) / double(n + m);
}
