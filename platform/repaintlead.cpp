// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "repaintlead.h"

#include <algorithm>

void RepaintLead::observe(Duration taken)
{
    if (taken < m_lead)
        m_lead = taken;
    else
        m_lead = std::min(m_lead + (taken - m_lead) / 8, longest);
}
