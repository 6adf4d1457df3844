#pragma once

#include <QHash>
#include <vector>

// Entries by a hash; several share one only when their hashes collide.
class HashChains {
public:
    void reserve(qsizetype entries)
    {
        latest_.reserve(entries);
        links_.reserve(size_t(entries));
    }

    void add(size_t hash, qsizetype entry)
    {
        qsizetype& latest = latest_[hash]; // the last link of the hash, + 1
        links_.push_back({ entry, latest - 1 });
        latest = qsizetype(links_.size());
    }

    template <typename Test> bool any(size_t hash, const Test& test) const
    {
        const auto it = latest_.constFind(hash);
        for (qsizetype l = it == latest_.cend() ? -1 : *it - 1; l >= 0; l = links_[size_t(l)].previous) {
            if (test(links_[size_t(l)].entry))
                return true;
        }
        return false;
    }

private:
    struct Link {
        qsizetype entry;
        qsizetype previous;
    };
    QHash<size_t, qsizetype> latest_;
    std::vector<Link> links_;
};
