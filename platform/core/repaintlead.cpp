// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/core/repaintlead.h"

#include <algorithm>

RepaintLead::Duration RepaintLead::value() const
{
    if (m_seen == 0)
        return Duration::zero();
    const auto known = m_recent.begin() + std::ptrdiff_t(std::min(m_seen, m_recent.size()));
    return std::min(*std::min_element(m_recent.begin(), known), longest);
}

void RepaintLead::observe(Duration taken)
{
    m_recent[m_seen % m_recent.size()] = taken;
    ++m_seen;
}
