#pragma once

// A program started with standard input, output or error closed
// (`sphereviewer 2>&-`) would hand that number to the next file or
// connection it opens: the X connection, say, which then receives every
// message meant for standard error. Called first in main, before anything is
// opened, this puts the null device on each of descriptors 0, 1 and 2 that
// is closed, so that such writes go nowhere.
//
// POSIX only: a Windows process does not inherit descriptor numbers that way
// (its standard handles are separate from the numbers its files get), so
// there it does nothing.
void keepStandardDescriptorsOpen();
