#!/bin/sh
# Writes the small videos the video tests play into folder $1. Every frame of the "bits"
# videos carries its own number: eight vertical bars, bar i white when bit i of the frame
# number is set, black otherwise (bar 0 on the left).
set -eu
out=$1
mkdir -p "$out"
bits='format=yuv420p,geq=lum=if(mod(floor(N/pow(2\,floor(X*8/W)))\,2)\,235\,16):cb=128:cr=128'
run() { ffmpeg -nostdin -loglevel error -y "$@"; }

# 4 s at 25 frames a second, no B-frames: its length in the file is exact.
run -f lavfi -i "nullsrc=s=160x120:r=25:d=4,$bits" -c:v mpeg1video -q:v 2 -bf 0 -g 12 "$out/bits25.mpg"
# The same with B-frames (pictures stored out of order).
run -f lavfi -i "nullsrc=s=160x120:r=25:d=4,$bits" -c:v mpeg1video -q:v 2 -bf 2 -g 12 "$out/bitsb.mpg"
# 2 s with a 440 Hz sound track.
run -f lavfi -i "nullsrc=s=160x120:r=25:d=2,$bits" -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
    -c:v mpeg1video -q:v 2 -bf 0 -g 12 -c:a mp2 -b:a 192k -ac 2 "$out/tone.mpg"
# AVI: MPEG-4 pictures and PCM sound, 2 s.
run -f lavfi -i "nullsrc=s=160x120:r=25:d=2,$bits" -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2" \
    -c:v mpeg4 -q:v 2 -bf 0 -g 12 -c:a pcm_s16le "$out/bits.avi"
# 30 frames a second, 2 s.
run -f lavfi -i "nullsrc=s=160x120:r=30:d=2,$bits" -c:v mjpeg -q:v 2 "$out/bits30.avi"
# Sound alone.
run -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -c:a mp2 -f mpeg "$out/sound.mpg"
